/*
 * Handles the two answers of the rate panel: each is written to a static counter and to the
 * settings, then the panel is closed through the current MenuManager.
 */
#include "popups/Rate.h"

#include "popups/MenuManager.h"
#include "runtime/settings/SettingsStore.h"

namespace nursery {
RT_REGISTER(Rate);

int Rate::appStartedNumber = 0;
int Rate::alreadyRated = 0;

namespace {
void ClosePanel(rt::GameObject* go) {
    if (auto* m = MenuManager::Current()) m->ClosePopUpMenu(go);
}
}  // namespace

void Rate::RateNow() {
    alreadyRated = 1;
    auto& st = rt::SettingsStore::Get();
    st.SetInt("alreadyRated", 1);
    st.Save();
    ClosePanel(gameObject());
}

void Rate::RateLater() {
    appStartedNumber = 0;
    auto& st = rt::SettingsStore::Get();
    // The home scene asks only above 5, so the stored count has to climb from 0 to 6 again.
    st.SetInt("appStartedNumber", 0);
    st.Save();
    ClosePanel(gameObject());
}

}  // namespace nursery
