/*
 * Keeps a static stack of method names, optionally joined by "*" to an argument, and on a back
 * press acts on the top one, as a rule by sending it as a message to a scene object. Some entries
 * are popped here and others are left for the called close method to pop, so both sides must agree
 * on who removes what. One instance outlives scene changes, and a coroutine ends the pause that
 * follows a handled press.
 */
#include "popups/EscapeButtonManager.h"

#include "popups/DailyRewards.h"
#include "runtime/core/Engine.h"
#include "runtime/platform/Input.h"

namespace nursery {
RT_REGISTER(EscapeButtonManager);

rt::Handle<EscapeButtonManager> EscapeButtonManager::Instance;
std::vector<std::string> EscapeButtonManager::EscapeButonFunctionStack;

namespace {
rt::GameObject* CameraObject() {
    if (auto* go = rt::E().Find("Main Camera")) return go;
    return nullptr;
}
}  // namespace

void EscapeButtonManager::Awake() {
    if (auto* other = Instance.Get(); other && other != this) {
        // one manager for the run: a later scene's copy removes itself
        rt::E().Destroy(gameObject());
        return;
    }
    Instance = this;
}

void EscapeButtonManager::Start() {
    if (Instance.Get() == this) rt::E().DontDestroyOnLoad(gameObject());
}

void EscapeButtonManager::OnEnable() {
    // A nonzero listener_ means already subscribed, so enabling again adds no second listener.
    if (Instance.Get() != this || listener_) return;
    // The listener holds a handle instead of this, so a call after the object is gone does
    // nothing.
    listener_ =
        rt::E().AddSceneLoadedListener([h = rt::Handle<EscapeButtonManager>(this)](rt::Scene& s) {
            if (auto* self = h.Get()) self->OnSceneLoaded(s);
        });
}

void EscapeButtonManager::OnDisable() {
    if (listener_) rt::E().RemoveSceneLoadedListener(listener_);
    listener_ = 0;
}

void EscapeButtonManager::OnDestroy() {
    OnDisable();
    // A duplicate on its way out must not unregister the surviving manager.
    if (Instance.Get() == this) Instance = nullptr;
}

void EscapeButtonManager::OnSceneLoaded(rt::Scene& s) {
    EscapeButonFunctionStack.clear();
    bDisableEsc = false;
    // Otherwise a timer from the old scene could end the pause of a press made in the new one too
    // early.
    StopCoroutine("DisableEsc");
    if (s.Name() == "HomeScene") EscapeButonFunctionStack.push_back("ExitGame");
}

void EscapeButtonManager::AddEscapeButonFunction(const std::string& functionName,
                                                 const std::string& functionParam) {
    // "ClosePopUpMenuEsc" with "PopUpRate" is stored as "ClosePopUpMenuEsc*PopUpRate"; HandleBack
    // splits it at the first star.
    EscapeButonFunctionStack.push_back(functionParam.empty() ? functionName
                                                             : functionName + "*" + functionParam);
}

void EscapeButtonManager::Update() {
    if (Instance.Get() != this) return;
    if (bDisableEsc || !rt::Input::Get().BackPressed()) return;
    HandleBack();
    StartCoroutine("DisableEsc");
}

void EscapeButtonManager::HandleBack() {
    auto& st = EscapeButonFunctionStack;
    if (st.empty()) return;
    bDisableEsc = true;
    const std::string top = st.back();
    if (auto star = top.find('*'); star != std::string::npos) {
        std::string name = top.substr(0, star), arg = top.substr(star + 1);
        if (name == "ClosePopUpMenuEsc") {
            // the close method removes the entry
            if (auto* canvas = rt::E().Find("Canvas"))
                canvas->SendMessage(name, rt::Arg(arg), false);
        } else {
            st.pop_back();
            if (auto* cam = CameraObject()) cam->SendMessage(name, rt::Arg(arg), false);
        }
        return;
    }
    // A lone pause entry stays on the stack, so a later press can use it again; with others
    // beneath it, it is popped below.
    if (top == "btnPauseClick" && st.size() == 1) {
        if (auto* cam = CameraObject()) cam->SendMessage(top, {}, false);
        return;
    }
    // Not popped here: Collect closes through MenuManager::ClosePopUpMenu, which takes the top
    // entry off.
    if (top == "CloseDailyReward") {
        if (auto* go = rt::E().Find("PopUps/DailyReward"))
            if (auto* d = go->GetComponent<DailyRewards>()) d->Collect();
        return;
    }
    // Popped before sending, so an entry the receiver pushes is not the one removed.
    st.pop_back();
    if (auto* cam = CameraObject()) cam->SendMessage(top, {}, false);
}

rt::Routine EscapeButtonManager::DisableEsc() {
    co_await rt::WaitForSeconds(2);
    bDisableEsc = false;
}

}  // namespace nursery
