#include "popups/DailyRewards.h"

#include <chrono>

#include "audio/SoundManager.h"
#include "popups/EscapeButtonManager.h"
#include "popups/MenuManager.h"
#include "runtime/settings/SettingsStore.h"

namespace nursery {
RT_REGISTER(DailyRewards);

int DailyRewards::Today() {
    using namespace std::chrono;
    return int(duration_cast<hours>(system_clock::now().time_since_epoch()).count() / 24);
}

bool DailyRewards::TestDailyRewards() {
    auto& st = rt::SettingsStore::Get();
    if (!st.HasKey("lastDailyReward")) {
        // the very first start belongs to the health notice and the first play: the first
        // gift waits for the child's next day
        st.SetInt("lastDailyReward", Today());
        st.Save();
        return false;
    }
    return st.GetInt("lastDailyReward", -1) != Today();
}

void DailyRewards::ShowDailyReward() {
    if (auto* m = MenuManager::Current()) {
        m->ShowPopUpMenu(gameObject());
        // the back key collects instead of closing by name
        auto& st = EscapeButtonManager::EscapeButonFunctionStack;
        if (!st.empty() && st.back().rfind("ClosePopUpMenuEsc", 0) == 0) st.pop_back();
    } else {
        gameObject()->SetActive(true);
    }
    EscapeButtonManager::AddEscapeButonFunction("CloseDailyReward");
}

void DailyRewards::Collect() {
    auto& st = rt::SettingsStore::Get();
    st.SetInt("lastDailyReward", Today());
    st.Save();
    if (auto* sm = SoundManager::Instance()) sm->Play_Sound(sm->Coins);
    if (auto* m = MenuManager::Current())
        m->ClosePopUpMenu(gameObject());
    else
        gameObject()->SetActive(false);
}

}  // namespace nursery
