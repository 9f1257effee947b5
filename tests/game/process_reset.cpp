// The game's process-wide values, as a fresh process has them, set back before and after every
// engine test (tst::ProcessReset), so that no test depends on what the one before it left.
#include "app/GameData.h"
#include "audio/SoundManager.h"
#include "dragdrop/CleaningTool.h"
#include "dragdrop/DragItem.h"
#include "dragdrop/FloatInWater.h"
#include "dragdrop/MosquitoMove.h"
#include "menus/TopMenuItem.h"
#include "minigames/MiniGame1.h"
#include "minigames/Minigame2.h"
#include "minigames/Minigame3.h"
#include "minigames/Minigame4.h"
#include "minigames/Minigame5A.h"
#include "minigames/Minigame5B.h"
#include "minigames/Minigame6.h"
#include "minigames/Minigame7.h"
#include "minigames/Minigame8.h"
#include "tests/runtime/TestScripts.h"

namespace {

using namespace nursery;

void ResetTheGame() {
    GameData::ResetState();
    SoundManager::musicOn = 1;
    SoundManager::soundOn = 1;
    SoundManager::forceTurnOff = false;
    DragItem::OneItemEnabledNo = -1;
    CleaningTool::OneToolEnabledNo = 0;
    CleaningTool::activeToolNo = 0;
    CleaningTool::bCleaning = false;
    FloatInWater::bEmptyWater = false;
    MosquitoMove::activeSoundsCount = 0;
    TopMenuItem::SelectedRecord = {};
    TopMenuItem::SelectedRecordSprite = nullptr;
    MiniGame1::CompletedActionNo = 0;
    Minigame2::CompletedActionNo = 0;
    Minigame3::CompletedActionNo = 0;
    Minigame4::CompletedActionNo = 0;
    Minigame5A::CompletedActionNo = 0;
    Minigame5B::CompletedActionNo = 0;
    Minigame6::CompletedActionNo = 0;
    Minigame7::CompletedActionNo = 0;
    Minigame8::CompletedActionNo = 0;
}

const bool kResetInstalled = (tst::ProcessReset() = ResetTheGame, true);

}  // namespace
