package org.nursery.game;

/**
 * Calls from the activity into the game. {@link #send} may be called from any thread: the
 * game queues the message and calls {@code method} on the scene object {@code object} on its
 * own thread at the start of the next frame (an empty {@code arg} means no argument).
 */
public final class GameMessages {
    private GameMessages() {}

    /** The object on which a watched rewarded video is reported. */
    public static final String REWARD_NODE = "RewardNode";

    public static native void send(String object, String method, String arg);

    /** A rewarded video was watched to the end. */
    public static void rewardSuccess() {
        send(REWARD_NODE, "RewardSuccess", "");
    }
}
