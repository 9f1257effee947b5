package org.nursery.game;

/**
 * What the game calls on the running activity, by name, through its JNI bridge
 * (platform/JniBridge.cpp). The activity keeps itself in a static field
 * {@code currentActivity} of this type, which the bridge reads afresh for every call. Calls
 * come on the game's thread and must return promptly; what they show is the activity's
 * business. Plain Java, so the bridge is tested on a desktop JVM as well.
 */
public interface NativeLayer {
    /** The distribution channel: "none", "overseas", "oppo", "vivo", "hw", "hwedu", "hwiaa", ... */
    String getChannel();

    /** The age rating of the build, e.g. 8, 12, 16 or 18. */
    int getAge();

    /** Whether a rewarded video can be offered now. */
    boolean getReward();

    int getStatus();

    boolean getAdProj();

    int getPlan();

    /** The child pressed exit; leaving the app is the activity's decision. */
    void exit();

    void moreGame();

    void clickAge();

    /** The privacy policy. */
    void clickYS();

    /** An advert notification; 3: a minigame was finished. */
    void changeState(int num);

    /**
     * Plays a rewarded video; when it was watched, the activity calls
     * {@code GameMessages.send("RewardNode", "RewardSuccess", "")} from any thread.
     */
    void openVideo();

    void showTip(String s);

    void wuchu();

    void openNativeIcon();

    void closeNativeIcon();
}
