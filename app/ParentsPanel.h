// The parents' panel behind the gate: which minigames the selection deals (the five or all
// nine), the assist mode, the break reminder (off, 10, 20, 30 minutes), and the sound and music
// switches (the same two as the separate sound buttons, through SoundSettings on this panel).
// Every choice is stored at once; the chosen tile of each row wears the "Chosen" ring, a switch
// that is off its "Off" mark. Nothing here leads out of the game.
#pragma once
#include <vector>

#include "runtime/core/Script.h"

namespace nursery {

class ParentsPanel : public rt::Script {
  public:
    rt::Handle<rt::GameObject> Games5Chosen, Games9Chosen;   // rings of the two pool tiles
    std::vector<rt::Handle<rt::GameObject>> ReminderChosen;  // rings: off, 10, 20, 30 minutes
    rt::Handle<rt::GameObject> AssistOff;                     // the assist tile's "off" mark

    void Open();                    // shows the panel (a pop-up of the scene's manager)
    void ChooseGames(int count);    // 5 or 9
    void ChooseReminder(int minutes);
    void ToggleAssist();
    void ShowState();  // rings, marks, and the sound switches wherever they are shown

    static void Reflect(rt::ClassBuilder<ParentsPanel>& b) {
        b.Field("Games5Chosen", &ParentsPanel::Games5Chosen)
            .Field("Games9Chosen", &ParentsPanel::Games9Chosen)
            .Field("ReminderChosen", &ParentsPanel::ReminderChosen)
            .Field("AssistOff", &ParentsPanel::AssistOff)
            .Method("Open", &ParentsPanel::Open)
            .Method("ChooseGames", &ParentsPanel::ChooseGames)
            .Method("ChooseReminder", &ParentsPanel::ChooseReminder)
            .Method("ToggleAssist", &ParentsPanel::ToggleAssist)
            .Method("ShowState", &ParentsPanel::ShowState);
    }
};

}  // namespace nursery
