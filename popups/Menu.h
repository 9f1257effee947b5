// One pop-up panel: plays its open and close animations (triggers "tOpen" / "tClose") while the
// full-screen blocker catches clicks; the animations' end events hand control back.
#pragma once
#include <string>

#include "runtime/components/Animator.h"
#include "runtime/core/Script.h"
#include "runtime/ui/Canvas.h"

namespace nursery {

class Menu : public rt::Script {
  public:
    rt::Handle<rt::Animator> _animtor;
    rt::Handle<rt::CanvasGroup> BlockAll;

    void Awake() override;
    void Start() override;

    void OpenMenu();
    void CloseMenu();
    void MenuOpened();  // end of the open animation
    void MenuClosed();  // end of the close animation
    void ResetObject();
    void DisableObject(std::string objectName);

    static void Reflect(rt::ClassBuilder<Menu>& b) {
        b.Field("_animtor", &Menu::_animtor)
            .Field("BlockAll", &Menu::BlockAll)
            .Method("OpenMenu", &Menu::OpenMenu)
            .Method("CloseMenu", &Menu::CloseMenu)
            .Method("MenuOpened", &Menu::MenuOpened)
            .Method("MenuClosed", &Menu::MenuClosed)
            .Method("ResetObject", &Menu::ResetObject)
            .Method("DisableObject", &Menu::DisableObject);
    }

  private:
    void Block(bool on);
};

}  // namespace nursery
