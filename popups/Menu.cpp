/*
 * Drives one panel through opening and closing with animator triggers and a shared click blocker.
 * OpenMenu and CloseMenu switch the blocker on, and it stays on until MenuOpened or MenuClosed is
 * called, so both animations must end with that call.
 */
#include "popups/Menu.h"

#include "app/BlockClicks.h"
#include "runtime/core/Engine.h"

namespace nursery {
RT_REGISTER(Menu);

void Menu::Awake() {
    _animtor = gameObject()->GetComponent<rt::Animator>();
    // Stretches the panel over its whole parent: anchors in opposite corners, no extra size, no
    // shift.
    if (gameObject()->HasRect()) {
        auto& r = gameObject()->RectT();
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
        r.anchoredPosition = {0, 0};
    }
}

void Menu::Start() {
    if (auto* go = rt::E().Find("Canvas/BlockAll")) BlockAll = go->GetComponent<rt::CanvasGroup>();
}

void Menu::Block(bool on) {
    // The handle is still empty if a panel is opened before its Start has run.
    if (!BlockAll.Get())
        if (auto* go = rt::E().Find("BlockAll")) BlockAll = go->GetComponent<rt::CanvasGroup>();
    if (!on && BlockClicks::Held()) return;  // the scene is being left: it stays blocked
    if (auto* g = BlockAll.Get()) g->blocksRaycasts = on;
}

void Menu::OpenMenu() {
    if (auto* a = _animtor.Get()) {
        a->SetTrigger("tOpen");
        // A leftover opposite trigger could otherwise start the close animation after this open.
        a->ResetTrigger("tClose");
    }
    Block(true);
}

void Menu::CloseMenu() {
    if (auto* a = _animtor.Get()) {
        a->SetTrigger("tClose");
        a->ResetTrigger("tOpen");
    }
    Block(true);
}

void Menu::MenuOpened() { Block(false); }

void Menu::MenuClosed() {
    Block(false);
    gameObject()->SetActive(false);
}

void Menu::ResetObject() { gameObject()->SetActive(false); }

void Menu::DisableObject(std::string objectName) {
    if (auto* go = rt::E().Find(objectName); go && go->ActiveSelf()) go->SetActive(false);
}

}  // namespace nursery
