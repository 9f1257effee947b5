package org.nursery.game;

import android.app.AlertDialog;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.os.Bundle;
import android.util.Log;
import android.widget.Toast;

import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL's activity, which loads libmain.so and runs the game's SDL_main on
 * its own thread, plus the native layer the game calls by name (NativeLayer). It keeps itself
 * in {@link #currentActivity}, which the game's JNI bridge reads for every call.
 *
 * This build has no advert or store SDK: the channel and the age rating come from the build
 * (gradle.properties), rewarded videos are never offered, and the advert notifications are
 * only logged. What leaves the game (privacy policy, age rating, more games, exit) reaches this
 * layer only once the grown-up's task drawn by the game has been passed, so nothing here asks
 * again. Calls arrive on the game's thread; anything shown goes to the UI thread.
 */
public class NurseryActivity extends SDLActivity implements NativeLayer {
    private static final String TAG = "Nursery";

    public static NativeLayer currentActivity;

    @Override
    protected String[] getLibraries() {
        // SDL2_image, SDL2_ttf, OpenAL Soft and Box2D are linked into libmain.so, and the C++
        // library into each of the two (there is no libc++_shared.so to load first).
        return new String[] {"SDL2", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        currentActivity = this;
        super.onCreate(savedInstanceState);
    }

    @Override
    protected void onDestroy() {
        if (currentActivity == this) currentActivity = null;
        super.onDestroy();
    }

    // ---- queries: answered at once, on the game's thread -------------------------------------

    @Override public String getChannel() { return BuildConfig.NURSERY_CHANNEL; }
    @Override public int getAge() { return BuildConfig.NURSERY_AGE; }
    @Override public boolean getReward() { return false; }  // no rewarded videos in this build
    @Override public int getStatus() { return 0; }
    @Override public boolean getAdProj() { return false; }
    @Override public int getPlan() { return 0; }

    // ---- the home scene's service buttons, once the game's gate is passed ----------------------

    @Override
    public void exit() {
        runOnUiThread(() ->
                new AlertDialog.Builder(this)
                        .setTitle(R.string.exit_title)
                        .setPositiveButton(R.string.exit_leave, (d, w) -> finish())
                        .setNegativeButton(R.string.exit_cancel, null)
                        .show());
    }

    @Override
    public void moreGame() {
        runOnUiThread(() -> openPage(BuildConfig.NURSERY_MORE_GAMES_URL));
    }

    @Override
    public void clickYS() {
        runOnUiThread(() -> openPage(BuildConfig.NURSERY_PRIVACY_URL));
    }

    @Override
    public void clickAge() {
        runOnUiThread(() ->
                new AlertDialog.Builder(this)
                        .setTitle(R.string.age_title)
                        .setMessage(getString(R.string.age_text, BuildConfig.NURSERY_AGE))
                        .setPositiveButton(android.R.string.ok, null)
                        .show());
    }

    private void openPage(String url) {
        if (url.isEmpty()) {
            Toast.makeText(this, R.string.no_page, Toast.LENGTH_LONG).show();
            return;
        }
        try {
            startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
        } catch (ActivityNotFoundException e) {
            Log.w(TAG, "no app opens " + url);
            Toast.makeText(this, R.string.no_page, Toast.LENGTH_LONG).show();
        }
    }

    // ---- advert notifications: nothing to show in this build ---------------------------------

    @Override public void changeState(int num) { Log.i(TAG, "changeState " + num); }
    @Override public void openVideo() { Log.i(TAG, "openVideo: no rewarded videos in this build"); }
    @Override public void wuchu() {}
    @Override public void openNativeIcon() {}
    @Override public void closeNativeIcon() {}

    @Override
    public void showTip(String s) {
        runOnUiThread(() -> Toast.makeText(this, s, Toast.LENGTH_SHORT).show());
    }
}
