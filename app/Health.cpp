/*
 * Chooses by channel whether the notice shows before the home scene is requested, and stores the
 * language in either case.
 */
#include "app/Health.h"

#include "platform/Constant.h"
#include "runtime/core/Engine.h"
#include "runtime/settings/SettingsStore.h"

namespace nursery {
RT_REGISTER(Health);

void Health::Start() {
    std::string channel;
    if (Constant* c = Constant::Get()) channel = c->getChannel();
    if (channel == "none" || channel == "overseas" || channel == "hwedu") {
        if (auto* h = health.Get()) h->SetActive(false);
        DownHealth();
    } else {
        if (auto* h = health.Get()) h->SetActive(true);
        Invoke("DownHealth", 3);
    }
    auto& st = rt::SettingsStore::Get();
    // Skipping the notice does not decide the language: "none" and "hwedu" skip it too, yet store
    // "zh".
    st.SetString("lang", channel == "overseas" ? "en" : "zh");
    st.Save();
}

void Health::DownHealth() { rt::E().RequestSceneLoad("HomeScene"); }

}  // namespace nursery
