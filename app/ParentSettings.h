// What the grown-ups choose in the parents' corner, kept in the settings store under keys of
// its own. A store without them (every settings file written before the corner existed) means
// the defaults: the five minigames of the usual pool, no assist mode, no play-time reminder.
// Also the play-time clock of the reminder (game time).
#pragma once

namespace nursery {

class ParentSettings {
  public:
    ParentSettings() = delete;

    static constexpr const char* kAllMinigames = "AllMinigames";  // int: 0 the five, 1 all nine
    static constexpr const char* kAssistMode = "AssistMode";      // int: 0 off, 1 on
    static constexpr const char* kPlayReminder = "PlayReminder";  // int minutes: 0, 10, 20, 30

    static bool AllMinigames();
    static bool AssistMode();
    // 10, 20 or 30; 0 (off) for an absent key and for any other stored value.
    static int PlayReminderMinutes();

    // Each stores its key and saves the store. A new reminder starts its time from now.
    static void SetAllMinigames(bool all);
    static void SetAssistMode(bool on);
    static void SetPlayReminderMinutes(int minutes);

    // Play time since the run began, or since the break screen was last dismissed or the
    // reminder last set.
    static double PlayedSeconds();
    static bool BreakDue();  // a reminder is set and its time is up
    static void RestartPlayClock();

    static void ResetClock();  // back to process start (tests)

  private:
    static double clockStart_;
};

}  // namespace nursery
