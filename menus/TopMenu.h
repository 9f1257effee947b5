// The strip at the top of a minigame scene from which the child drags items. TopMenu fills it
// with one button (a TopMenuItem) per catalogue entry of a menu, reusing the buttons it made
// before and parking the ones a smaller menu does not need; it shows and hides the strip and
// can put an item straight onto the baby with a fade (the first item on a place counts as an
// action, a later one cross-fades and counts nothing). TopMenuButtons, on the same object,
// scrolls the strip while one of its two arrows is held.
//
// Timing: the fades advance twice the fixed step per fixed step (half a second); the arrows
// move the strip by the frame time × speed each frame, speed chosen when the menu changes so
// that a long menu scrolls at a pace proportional to its length.
#pragma once
#include <string>
#include <vector>

#include "menus/MenuItems.h"
#include "runtime/components/Animator.h"
#include "runtime/core/Script.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/ScrollRect.h"

namespace nursery {

class TopMenu : public rt::Script {
  public:
    static constexpr float kButtonWidth = 190;  // canvas units per button in the strip

    int activeMenu = 0;
    rt::Handle<rt::GameObject> scrollContent;
    rt::Handle<rt::ScrollRect> scrollRect;
    rt::Handle<rt::Animator> animTopMenu;  // "ShowMenu", "HideMenu"
    rt::Handle<rt::GameObject> btnPref;
    std::vector<rt::SpriteRef> ItemiSprites;   // button pictures, found as "sheet/name"
    std::vector<rt::SpriteRef> ItemiSprites2;  // the shown menu's item pictures by position
    std::vector<rt::Handle<rt::GameObject>> itemButtons;
    rt::Handle<rt::GameObject> HidenButtonsHolder;
    MenuItems menuItems;
    rt::Handle<rt::Image> Decoration1, Decoration2;
    rt::Handle<rt::GameObject> btnMenuItemPref;
    rt::Handle<rt::GameObject> ActiveItemHolder;
    std::vector<rt::Handle<rt::GameObject>> DragTargetPositions;  // entry m-1: menu m

    void SetMenuItems(int subMenuNo);
    void ShowTopMenu();
    void HideTopMenu();
    void ButtonItemClicked(std::string item);
    rt::Routine DecorationFadeIn(rt::Handle<rt::Image> img, rt::SpriteRef sp);
    rt::Routine DecorationCrossFadeAndSwap(rt::Handle<rt::Image> img1, rt::Handle<rt::Image> img2,
                                           rt::SpriteRef sp, bool swapPositions);

    static void Reflect(rt::ClassBuilder<TopMenu>& b) {
        b.Field("activeMenu", &TopMenu::activeMenu)
            .Field("scrollContent", &TopMenu::scrollContent)
            .Field("scrollRect", &TopMenu::scrollRect)
            .Field("animTopMenu", &TopMenu::animTopMenu)
            .Field("btnPref", &TopMenu::btnPref)
            .Field("ItemiSprites", &TopMenu::ItemiSprites)
            .Field("HidenButtonsHolder", &TopMenu::HidenButtonsHolder)
            .Field("btnMenuItemPref", &TopMenu::btnMenuItemPref)
            .Field("ActiveItemHolder", &TopMenu::ActiveItemHolder)
            .Field("DragTargetPositions", &TopMenu::DragTargetPositions)
            .Method("SetMenuItems", &TopMenu::SetMenuItems)
            .Method("ShowTopMenu", &TopMenu::ShowTopMenu)
            .Method("HideTopMenu", &TopMenu::HideTopMenu)
            .Method("ButtonItemClicked", &TopMenu::ButtonItemClicked);
    }

  private:
    rt::SpriteRef ItemPicture(const std::string& name) const;  // first slot of ItemiSprites2
};

class TopMenuButtons : public rt::Script {
  public:
    bool bNext = false, bPrev = false;
    rt::Handle<rt::ScrollRect> scrollRect;
    rt::Handle<rt::GameObject> content;
    float speed = 1;  // normalized positions per second

    void Start() override { MenuChanged(); }
    void Update() override;
    void ButtonPrevDown();
    void ButtonNextDown();
    void ButtonPrevUp() { bPrev = bNext = false; }
    void ButtonNextUp() { bPrev = bNext = false; }
    void MenuChanged();
    void ShowOnlyWhatTheViewHolds();

    static void Reflect(rt::ClassBuilder<TopMenuButtons>& b) {
        b.Field("bNext", &TopMenuButtons::bNext)
            .Field("bPrev", &TopMenuButtons::bPrev)
            .Field("scrollRect", &TopMenuButtons::scrollRect)
            .Field("content", &TopMenuButtons::content)
            .Field("speed", &TopMenuButtons::speed)
            .Method("ButtonPrevDown", &TopMenuButtons::ButtonPrevDown)
            .Method("ButtonNextDown", &TopMenuButtons::ButtonNextDown)
            .Method("ButtonPrevUp", &TopMenuButtons::ButtonPrevUp)
            .Method("ButtonNextUp", &TopMenuButtons::ButtonNextUp)
            .Method("MenuChanged", &TopMenuButtons::MenuChanged);
    }
};

}  // namespace nursery
