/*
 * Shows a pop-up by activating its object, starting its Menu animation and, outside "Room",
 * pushing a back-key entry. Closing starts the close animation and pops the back-key stack, while
 * Menu deactivates the object once the animation has ended. On the first home scene of a run, a
 * coroutine chooses between the rate panel and the daily reward while clicks are blocked. The
 * static members outlive a scene's manager; the handles belong to one instance.
 */
#include "popups/MenuManager.h"

#include "app/BlockClicks.h"
#include "audio/SoundManager.h"
#include "popups/EscapeButtonManager.h"
#include "popups/Rate.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/settings/SettingsStore.h"
#include "runtime/ui/Text.h"

namespace nursery {
RT_REGISTER(MenuManager);

std::string MenuManager::activeMenu;
bool MenuManager::bFirstLoadMainScene = true;
bool MenuManager::bPopUpVisible = false;

namespace {
// Paths below this object. If a node on the way is renamed, the lookups find nothing and the old
// text stays without any message.
const char* kMessage = "PopUps/PopUpMessage";
const char* kTitle = "PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader";
const char* kText = "PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage";
}  // namespace

void MenuManager::Reflect(rt::ClassBuilder<MenuManager>& b) {
    // These strings are the names used at run time: StartCoroutine("DelayStartMainScene") and the
    // back key's "ClosePopUpMenuEsc" message depend on them.
    b.Field("currentMenu", &MenuManager::currentMenu)
        .Field("currentPopUpMenu", &MenuManager::currentPopUpMenu)
        .Field("disabledObjects", &MenuManager::disabledObjects)
        .Field("ratePopUp", &MenuManager::ratePopUp)
        .Field("dailyaReward", &MenuManager::dailyaReward)
        .Field("BlockAll", &MenuManager::BlockAll)
        .Field("PopUpSpecialOffer", &MenuManager::PopUpSpecialOffer)
        .Method("ShowPopUpMenu", &MenuManager::ShowPopUpMenu)
        .Method("ClosePopUpMenu", &MenuManager::ClosePopUpMenu)
        .Method("ClosePopUpMenuEsc", &MenuManager::ClosePopUpMenuEsc)
        .Method("HidePopUp", &MenuManager::HidePopUp)
        .Method("ShowPopUpMessageTitleText", &MenuManager::ShowPopUpMessageTitleText)
        .Method("ShowPopUpDialogTitleText", &MenuManager::ShowPopUpDialogTitleText)
        .Method("ShowPopUpMessageCustomMessageText",
                &MenuManager::ShowPopUpMessageCustomMessageText)
        .Method("ShowPopUpDialogCustomMessageText", &MenuManager::ShowPopUpDialogCustomMessageText)
        .Method("ShowMessage", &MenuManager::ShowMessage)
        .Method("EnableObject", &MenuManager::EnableObject)
        .Method("DisableObject", &MenuManager::DisableObject)
        .Method("LoadScene", &MenuManager::LoadScene)
        .Method("LoadSceneAsync", &MenuManager::LoadSceneAsync)
        .Method("btnClicked_PlaySound", &MenuManager::btnClicked_PlaySound)
        .Method("OpenPrivacyPolicyLink", &MenuManager::OpenPrivacyPolicyLink)
        .Method("DelayStartMainScene", &MenuManager::DelayStartMainScene);
}

MenuManager* MenuManager::Current() { return rt::E().FindObjectOfType<MenuManager>(); }

void MenuManager::Start() {
    // Being static, it could still name a pop-up of the scene just left.
    activeMenu = "";
    const bool home = rt::E().ActiveSceneName() == "HomeScene";
    if (home) {
        if (auto* r = gameObject()->Find("PopUps/PopUpRate"))
            ratePopUp = r;
        else if (auto* r2 = rt::E().Find("PopUps/PopUpRate"))
            ratePopUp = r2;
        rt::GameObject* d = gameObject()->Find("PopUps/DailyReward");
        if (!d) d = rt::E().Find("PopUps/DailyReward");
        if (d) dailyaReward = d->GetComponent<DailyRewards>();
    }
    for (auto& h : disabledObjects)
        if (auto* go = h.Get()) go->SetActive(false);
    // The coroutine clears the static flag, so coming home again later in the run brings no second
    // offer.
    if (home && bFirstLoadMainScene) StartCoroutine("DelayStartMainScene");
}

void MenuManager::Block(bool on) {
    if (!BlockAll.Get())
        if (auto* go = rt::E().Find("BlockAll")) BlockAll = go->GetComponent<rt::CanvasGroup>();
    if (!on && BlockClicks::Held()) return;  // the scene is being left: it stays blocked
    if (auto* g = BlockAll.Get()) g->blocksRaycasts = on;
}

// Blocks clicks for 0.5 s before the offer and 1.1 s after it. The last step unblocks even when no
// pop-up was opened, a case in which no animation would do so.
rt::Routine MenuManager::DelayStartMainScene() {
    Block(true);
    co_await rt::WaitForSeconds(0.5);
    auto& st = rt::SettingsStore::Get();
    Rate::alreadyRated = st.GetInt("alreadyRated", 0);
    Rate::appStartedNumber = st.GetInt("appStartedNumber", 0);
    if (bFirstLoadMainScene) {
        // The rate panel goes before the daily reward and needs more than 5 starts: at 5 the
        // reward is tested, at 6 the count is saved as 0 and the rate panel opens instead.
        if (Rate::alreadyRated == 0 && Rate::appStartedNumber > 5) {
            st.SetInt("appStartedNumber", 0);
            st.Save();
            ShowPopUpMenu(ratePopUp.Get());
        } else if (auto* d = dailyaReward.Get()) {
            if (d->TestDailyRewards())
                d->ShowDailyReward();
            else
                d->gameObject()->SetActive(false);
        }
    }
    bFirstLoadMainScene = false;
    co_await rt::WaitForSeconds(1.1);
    Block(false);
}

void MenuManager::ShowPopUpMenu(rt::GameObject* menu) {
    if (!menu) return;
    // Menu::MenuClosed left the object inactive after the last close, so it is activated before
    // its animator gets a trigger.
    menu->SetActive(true);
    currentPopUpMenu = menu->GetComponent<Menu>();
    if (auto* m = currentPopUpMenu.Get()) m->OpenMenu();
    activeMenu = menu->Name();
    bPopUpVisible = true;
    if (auto* sm = SoundManager::Instance()) sm->Play_PopUpShow(0);
    // The name stored here comes back as the argument of ClosePopUpMenuEsc. ShowDailyReward swaps
    // this entry for its own.
    if (rt::E().ActiveSceneName() != "Room")
        EscapeButtonManager::AddEscapeButonFunction("ClosePopUpMenuEsc", menu->Name());
}

void MenuManager::ClosePopUpMenu(rt::GameObject* menu) {
    if (!menu) return;
    // Only starts the animation; the object stays active until Menu::MenuClosed runs.
    if (auto* m = menu->GetComponent<Menu>()) m->CloseMenu();
    // If another pop-up has become the active one meanwhile, its name is kept.
    if (activeMenu == menu->Name()) activeMenu = "";
    if (auto* sm = SoundManager::Instance()) sm->Play_PopUpHide(0.4f);
    bPopUpVisible = false;
    auto& st = EscapeButtonManager::EscapeButonFunctionStack;
    // HandleBack leaves "ClosePopUpMenuEsc" and "CloseDailyReward" entries in place and relies on
    // this pop to remove them.
    if (!st.empty()) st.pop_back();
}

// The back key sends a bare object name. For "PopUpRate" the engine-wide search is tried first,
// then "PopUps/PopUpRate" below this object.
void MenuManager::ClosePopUpMenuEsc(std::string menuName) {
    rt::GameObject* go = rt::E().Find(menuName);
    if (!go) go = gameObject()->Find("PopUps/" + menuName);
    if (go) ClosePopUpMenu(go);
}

// Plays the close animation one frame later and leaves activeMenu, bPopUpVisible and the back-key
// stack as they are. The parameter is a handle because the object may be destroyed during the
// wait.
rt::Routine MenuManager::HidePopUp(rt::Handle<rt::GameObject> menu) {
    co_await rt::NextFrame();
    if (auto* go = menu.Get())
        if (auto* m = go->GetComponent<Menu>()) m->CloseMenu();
}

rt::GameObject* MenuManager::MessagePopUp() { return gameObject()->Find(kMessage); }

void MenuManager::SetTitle(const std::string& t) {
    if (auto* go = gameObject()->Find(kTitle))
        if (auto* txt = go->GetComponent<rt::Text>()) txt->text = t;
}

void MenuManager::SetMessage(const std::string& t) {
    if (auto* go = gameObject()->Find(kText))
        if (auto* txt = go->GetComponent<rt::Text>()) txt->text = t;
}

// Both texts are set before the pop-up opens, so it does not appear with the previous message.
// ShowPopUpMenu ignores a null pop-up.
void MenuManager::ShowPopUpMessage(const std::string& title, const std::string& text) {
    SetTitle(title);
    SetMessage(text);
    ShowPopUpMenu(MessagePopUp());
}

void MenuManager::ShowPopUpDialog(const std::string& title, const std::string& text) {
    ShowPopUpMessage(title, text);
}

// Sets the title without opening anything. The method for the message text opens the pop-up, so
// call this one first.
void MenuManager::ShowPopUpMessageTitleText(std::string t) { SetTitle(t); }
void MenuManager::ShowPopUpDialogTitleText(std::string t) { SetTitle(t); }

void MenuManager::ShowPopUpMessageCustomMessageText(std::string t) {
    SetMessage(t);
    ShowPopUpMenu(MessagePopUp());
}

void MenuManager::ShowPopUpDialogCustomMessageText(std::string t) {
    ShowPopUpMessageCustomMessageText(std::move(t));
}

void MenuManager::ShowMessage(std::string message) { rt::Log(message); }

void MenuManager::EnableObject(rt::GameObject* go) {
    if (go && !go->ActiveSelf()) go->SetActive(true);
}

void MenuManager::DisableObject(rt::GameObject* go) {
    if (go && go->ActiveSelf()) go->SetActive(false);
}

void MenuManager::LoadScene(std::string levelName) {
    if (levelName.empty()) {
        rt::Log("Can't load scene: Level name to set");
        return;
    }
    rt::E().RequestSceneLoad(levelName);
}

// Makes the same request as LoadScene, with the same refusal of an empty name.
void MenuManager::LoadSceneAsync(std::string levelName) { LoadScene(std::move(levelName)); }

void MenuManager::btnClicked_PlaySound() {
    auto* sm = SoundManager::Instance();
    if (!sm) return;
    auto* s = sm->ButtonClick.Get();
    // The source is played directly, so the clip and the sound setting are checked here.
    if (s && s->HasClip() && SoundManager::soundOn == 1) s->Play();
}

void MenuManager::OpenPrivacyPolicyLink() {}

}  // namespace nursery
