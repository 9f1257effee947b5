package org.nursery.game;

import android.app.Activity;
import android.app.AlertDialog;
import android.os.Handler;
import android.os.Looper;
import android.view.Gravity;
import android.view.MotionEvent;
import android.widget.Button;
import android.widget.GridLayout;
import android.widget.LinearLayout;
import android.widget.ProgressBar;
import android.widget.TextView;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Random;

/**
 * A grown-up's task before anything leaves the game (the privacy policy, the age rating, more
 * games, leaving the app), as stores for children's apps require: a number from one to nine is
 * shown in words, and the button with that digit must be held for three seconds. The digits
 * are shuffled each time; letting go early, or pressing another digit, starts the hold over.
 * A small child who cannot read the word cannot pass, and random tapping does not either.
 * Runs on the UI thread.
 */
final class ParentalGate {
    private static final long HOLD_MS = 3000;
    private static final long TICK_MS = 50;

    private ParentalGate() {}

    static void ask(Activity activity, Runnable onPassed) {
        Random random = new Random();
        int target = 1 + random.nextInt(9);
        String[] words = activity.getResources().getStringArray(R.array.gate_numbers);

        LinearLayout root = new LinearLayout(activity);
        root.setOrientation(LinearLayout.VERTICAL);
        int pad = (int) (16 * activity.getResources().getDisplayMetrics().density);
        root.setPadding(pad, pad, pad, pad);

        TextView task = new TextView(activity);
        task.setText(activity.getString(R.string.gate_task, words[target - 1]));
        task.setTextSize(18);
        root.addView(task);

        ProgressBar hold =
                new ProgressBar(activity, null, android.R.attr.progressBarStyleHorizontal);
        hold.setMax((int) HOLD_MS);
        root.addView(hold);

        GridLayout digits = new GridLayout(activity);
        digits.setColumnCount(3);
        digits.setUseDefaultMargins(true);
        root.addView(digits);
        List<Integer> order = new ArrayList<>();
        for (int d = 1; d <= 9; ++d) order.add(d);
        Collections.shuffle(order, random);

        AlertDialog dialog = new AlertDialog.Builder(activity)
                .setTitle(R.string.gate_title)
                .setView(root)
                .setNegativeButton(R.string.gate_cancel, null)
                .create();

        Handler ui = new Handler(Looper.getMainLooper());
        long[] pressedAt = {-1};
        Runnable tick = new Runnable() {
            @Override
            public void run() {
                if (pressedAt[0] < 0) return;
                long held = System.currentTimeMillis() - pressedAt[0];
                hold.setProgress((int) Math.min(held, HOLD_MS));
                if (held >= HOLD_MS) {
                    pressedAt[0] = -1;
                    dialog.dismiss();
                    onPassed.run();
                } else {
                    ui.postDelayed(this, TICK_MS);
                }
            }
        };
        for (int d : order) {
            Button b = new Button(activity);
            b.setText(String.valueOf(d));
            b.setTextSize(22);
            b.setGravity(Gravity.CENTER);
            final boolean right = d == target;
            b.setOnTouchListener((v, e) -> {
                switch (e.getActionMasked()) {
                    case MotionEvent.ACTION_DOWN:
                        ui.removeCallbacks(tick);
                        hold.setProgress(0);
                        pressedAt[0] = right ? System.currentTimeMillis() : -1;
                        if (right) ui.postDelayed(tick, TICK_MS);
                        return true;
                    case MotionEvent.ACTION_UP:
                    case MotionEvent.ACTION_CANCEL:
                        pressedAt[0] = -1;
                        ui.removeCallbacks(tick);
                        hold.setProgress(0);
                        return true;
                    default:
                        return true;
                }
            });
            digits.addView(b);
        }
        dialog.setOnDismissListener(x -> {
            pressedAt[0] = -1;
            ui.removeCallbacks(tick);
        });
        dialog.show();
    }
}
