/*
 * Each choice goes into the settings first, and the whole panel is then redrawn from what the
 * store holds, so the rings follow the stored values and not the taps. ShowState also refreshes
 * the sound switches on this panel and, if there is one, on the home scene.
 */
#include "app/ParentsPanel.h"

#include "app/GameData.h"
#include "app/HomeScene.h"
#include "app/ParentSettings.h"
#include "audio/SoundManager.h"
#include "audio/SoundSettings.h"
#include "popups/MenuManager.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"

namespace nursery {
RT_REGISTER(ParentsPanel);

namespace {
void Show(const rt::Handle<rt::GameObject>& h, bool on) {
    if (auto* go = h.Get()) go->SetActive(on);
}
constexpr int kReminders[] = {0, 10, 20, 30};
}  // namespace

void ParentsPanel::Open() {
    if (MenuManager* mm = MenuManager::Current())
        mm->ShowPopUpMenu(gameObject());
    else
        gameObject()->SetActive(true);
    ShowState();
    rt::Log("parents' corner: open");
}

void ParentsPanel::ChooseGames(int count) {
    // 9 selects all nine, any other count the five.
    ParentSettings::SetAllMinigames(count == 9);
    GameData::FollowPoolSetting();
    if (auto* sm = SoundManager::Instance()) sm->Play_ButtonClick();
    ShowState();
}

void ParentsPanel::ChooseReminder(int minutes) {
    ParentSettings::SetPlayReminderMinutes(minutes);
    if (auto* sm = SoundManager::Instance()) sm->Play_ButtonClick();
    ShowState();
}

void ParentsPanel::ToggleAssist() {
    ParentSettings::SetAssistMode(!ParentSettings::AssistMode());
    if (auto* sm = SoundManager::Instance()) sm->Play_ButtonClick();
    ShowState();
}

void ParentsPanel::ShowState() {
    const bool all = ParentSettings::AllMinigames();
    Show(Games5Chosen, !all);
    Show(Games9Chosen, all);
    const int reminder = ParentSettings::PlayReminderMinutes();
    // Ring i belongs to kReminders[i]: a stored 20 lights index 2 alone. With fewer than four
    // rings bound the loop ends early, and rings past the fourth stay as they are.
    for (size_t i = 0; i < ReminderChosen.size() && i < std::size(kReminders); ++i)
        Show(ReminderChosen[i], kReminders[i] == reminder);
    Show(AssistOff, !ParentSettings::AssistMode());
    if (auto* s = gameObject()->GetComponent<SoundSettings>()) s->InitialiseSoundSettings();
    if (auto* home = rt::E().FindObjectOfType<HomeScene>()) home->ShowSoundState();
}

}  // namespace nursery
