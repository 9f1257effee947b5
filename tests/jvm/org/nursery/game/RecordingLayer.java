package org.nursery.game;

import java.util.ArrayList;
import java.util.List;

/**
 * A native layer for the JVM test of the JNI bridge: answers what the test set in its fields,
 * records every call with its argument and the thread it came on, throws from the method named
 * in {@code throwFrom}, and answers openVideo from a thread of its own, as an advert SDK does.
 */
public final class RecordingLayer implements NativeLayer {
    public static NativeLayer currentActivity;

    public String channel = "hw";
    public int age = 12;
    public boolean reward = true;
    public int status = 7;
    public boolean adProj = false;
    public int plan = 2;
    public String throwFrom = "";
    public boolean answerVideo = true;
    private final List<String> calls = new ArrayList<>();

    /** The calls since the last take, one a line: name(argument). */
    public synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    private synchronized void record(String call) {
        calls.add(call);
        if (call.startsWith(throwFrom + "(") && !throwFrom.isEmpty()) {
            throw new IllegalStateException("refused " + call);
        }
    }

    @Override public String getChannel() { record("getChannel()"); return channel; }
    @Override public int getAge() { record("getAge()"); return age; }
    @Override public boolean getReward() { record("getReward()"); return reward; }
    @Override public int getStatus() { record("getStatus()"); return status; }
    @Override public boolean getAdProj() { record("getAdProj()"); return adProj; }
    @Override public int getPlan() { record("getPlan()"); return plan; }
    @Override public void exit() { record("exit()"); }
    @Override public void moreGame() { record("moreGame()"); }
    @Override public void clickAge() { record("clickAge()"); }
    @Override public void clickYS() { record("clickYS()"); }
    @Override public void changeState(int num) { record("changeState(" + num + ")"); }
    @Override public void showTip(String s) { record("showTip(" + s + ")"); }
    @Override public void wuchu() { record("wuchu()"); }
    @Override public void openNativeIcon() { record("openNativeIcon()"); }
    @Override public void closeNativeIcon() { record("closeNativeIcon()"); }

    @Override public void openVideo() {
        record("openVideo()");
        if (!answerVideo) return;
        Thread player = new Thread(GameMessages::rewardSuccess, "video player");
        player.start();
        try {
            player.join();  // the message is posted before the game's next frame
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
