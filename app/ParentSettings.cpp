/*
 * Reads ask the settings store on each call, so nothing is cached here and a changed key counts at
 * once; writes go through one helper that also saves. The only state of its own is the clock's
 * start in game time, which setting a reminder moves to now.
 */
#include "app/ParentSettings.h"

#include "runtime/core/Engine.h"
#include "runtime/settings/SettingsStore.h"

namespace nursery {

double ParentSettings::clockStart_ = 0;

namespace {
void Store(const char* key, int value) {
    auto& st = rt::SettingsStore::Get();
    st.SetInt(key, value);
    st.Save();
}
}  // namespace

bool ParentSettings::AllMinigames() {
    return rt::SettingsStore::Get().GetInt(kAllMinigames, 0) == 1;
}

bool ParentSettings::AssistMode() { return rt::SettingsStore::Get().GetInt(kAssistMode, 0) == 1; }

int ParentSettings::PlayReminderMinutes() {
    const int m = rt::SettingsStore::Get().GetInt(kPlayReminder, 0);
    return m == 10 || m == 20 || m == 30 ? m : 0;
}

void ParentSettings::SetAllMinigames(bool all) { Store(kAllMinigames, all ? 1 : 0); }

void ParentSettings::SetAssistMode(bool on) { Store(kAssistMode, on ? 1 : 0); }

void ParentSettings::SetPlayReminderMinutes(int minutes) {
    Store(kPlayReminder, minutes == 10 || minutes == 20 || minutes == 30 ? minutes : 0);
    RestartPlayClock();
}

double ParentSettings::PlayedSeconds() { return rt::GameTime() - clockStart_; }

bool ParentSettings::BreakDue() {
    const int m = PlayReminderMinutes();
    // With 10 chosen the break is due from 600 s on, and stays due until the clock restarts.
    return m > 0 && PlayedSeconds() >= m * 60.0;
}

void ParentSettings::RestartPlayClock() { clockStart_ = rt::GameTime(); }

void ParentSettings::ResetClock() { clockStart_ = 0; }

}  // namespace nursery
