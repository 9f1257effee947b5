#include "platform/ButtonMgr.h"

#include <string>

#include "app/HomeScene.h"
#include "audio/SoundManager.h"
#include "audio/SoundSettings.h"
#include "platform/Constant.h"
#include "platform/LocalizationManager.h"
#include "popups/ParentalGate.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/settings/SettingsStore.h"
#include "runtime/ui/Image.h"

namespace nursery {
RT_REGISTER(ButtonMgr);

namespace {
std::string Channel() { return Constant::Get()->getChannel(); }
int Age() { return Constant::Get()->getAge(); }

// The age picture "My/Textrues/<age>" over the image's own; none found: the own picture shows.
void ShowAgePicture(rt::GameObject* go, int age) {
    if (!go) return;
    if (auto* img = go->GetComponent<rt::Image>())
        img->overrideSprite = rt::SpriteLibrary::Get().Find("My/Textrues/" + std::to_string(age));
}
}  // namespace

// Each test of the channel asks the bridge afresh (the native layer may answer differently
// over a run), so one button may ask several times; "&&" and "||" stop at the first answer
// that decides.
void ButtonMgr::Start() {
    rt::GameObject* go = gameObject();
    go->SetActive(false);
    switch (name) {
        case BTN::REWARD:
            go->SetActive(Constant::Get()->getReward());
            break;
        case BTN::MOREGAME:
            if (Channel() == "oppo") go->SetActive(true);
            break;
        case BTN::YINSI:
            if (Channel() != "none" && Channel() != "overseas") go->SetActive(true);
            break;
        case BTN::KEFU:
            if (Channel() == "oppo" || Channel() == "vivo" || Channel() == "hwedu")
                go->SetActive(true);
            break;
        case BTN::EXIT:
            go->SetActive(true);
            break;
        case BTN::AGE: {
            if (Channel() == "overseas") break;
            go->SetActive(true);
            rt::GameObject* img = go->FindChild("img");
            rt::GameObject* text = go->FindChild("Text");
            const int age = Age();
            if (age > 17) {
                if (img) img->SetActive(false);
            } else {
                if (text) text->SetActive(false);
                ShowAgePicture(img, age);
            }
            break;
        }
        case BTN::LANG:
            if (Channel() == "hw") go->SetActive(true);
            break;
        case BTN::AgeBt:
            if (Channel() == "hw" || Channel() == "hwiaa") {
                const int age = Age();
                if (age != 18) {
                    go->SetActive(true);
                    ShowAgePicture(go, age);
                }
            }
            break;
        case BTN::Clean:
            if (Channel() == "hw" || Channel() == "hwiaa") go->SetActive(true);
            break;
    }
}

void ButtonMgr::clickReward() {
    Constant::Get()->openVideo([] { rt::Log("激励回调成功"); });
}
// What leaves the game waits behind the grown-up's task; a scene without the gate lets
// nothing out.
void ButtonMgr::more() {
    ParentalGate::Ask([] { Constant::Get()->moreGame(); });
}
void ButtonMgr::clickYS() {
    ParentalGate::Ask([] { Constant::Get()->clickYS(); });
}
void ButtonMgr::exit() {
    ParentalGate::Ask([] { Constant::Get()->exit(); });
}
void ButtonMgr::ClickAge() {
    ParentalGate::Ask([] { Constant::Get()->clickAge(); });
}

void ButtonMgr::changeLang() {
    auto& st = rt::SettingsStore::Get();
    std::string next = st.GetString("lang", "") == "zh" ? "en" : "zh";
    st.SetString("lang", next);
    LocalizationManager::GetInstance()->setLang(next);
    st.Save();
}

// Clears every stored setting; the sound and music switches, and every icon that shows them,
// follow the cleared store at once, as after a fresh install.
void ButtonMgr::Clean() {
    auto& st = rt::SettingsStore::Get();
    st.DeleteAll();
    st.SetString("lang", "zh");
    LocalizationManager::GetInstance()->setLang("zh");
    if (auto* sm = SoundManager::Instance()) {
        sm->ApplyStoredSwitches();
    } else {
        SoundManager::soundOn = 1;
        SoundManager::musicOn = 1;
    }
    if (auto* home = rt::E().FindObjectOfType<HomeScene>()) home->ShowSoundState();
    if (auto* buttons = rt::E().FindObjectOfType<SoundSettings>())
        buttons->InitialiseSoundSettings();
    st.Save();
}

}  // namespace nursery
