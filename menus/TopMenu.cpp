/*
 * Turns one menu of the catalogue into a row of buttons, puts a chosen item on the baby by fading
 * between two images, and scrolls the row. SetMenuItems leaves activeMenu and the pictures in
 * ItemiSprites2 behind and ButtonItemClicked relies on both, so a menu has to be set before an
 * item is clicked. Setting a menu ends with the MenuChanged message, on which TopMenuButtons works
 * out its scroll speed from the new width. Update applies that speed while an arrow flag is set.
 */
#include "menus/TopMenu.h"

#include "guidance/SceneRules.h"

#include <algorithm>
#include <cmath>

#include "app/BlockClicks.h"
#include "audio/SoundManager.h"
#include "dragdrop/DragSupport.h"
#include "menus/TopMenuItem.h"
#include "runtime/core/Engine.h"

namespace nursery {
RT_REGISTER(TopMenu);
RT_REGISTER(TopMenuButtons);

namespace {
std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r\n");
    // Without this exit a string of blanks would pass npos to substr, which throws. Otherwise "
    // hat " has its first letter at 2 and its last at 4, so three characters are kept.
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}
// "sheet/name" with the sheet's own name (the last part of its id)
std::string SheetAndName(const rt::Sprite& s) {
    std::string id = s.sheet ? s.sheet->id : "";
    // The id "menus/Hats" with the sprite "red" gives "Hats/red"; an id without a slash is used
    // whole, and a sprite without a sheet gives "/red".
    if (auto slash = id.rfind('/'); slash != std::string::npos) id = id.substr(slash + 1);
    return id + "/" + s.name;
}
// Blocks at once and leaves the release to BlockClicks after the delay, so a routine that ends
// early has nothing to undo.
void BlockFor(float seconds) {
    if (auto* b = BlockClicks::Instance.Get()) {
        b->SetBlockAll(true);
        b->SetBlockAllDelay(seconds, false);
    }
}
}  // namespace

// Searches only the pictures of the menu set last. The name has to match exactly, and null means
// there is no such picture.
rt::SpriteRef TopMenu::ItemPicture(const std::string& name) const {
    for (rt::SpriteRef s : ItemiSprites2)
        if (s && s->name == name) return s;
    return nullptr;
}

void TopMenu::SetMenuItems(int subMenuNo) {
    activeMenu = subMenuNo;
    const OrderedItems entries = menuItems.ReturmMenu(subMenuNo);
    const int n = int(entries.size());
    menuItems.ReturnMenuImages(subMenuNo, ItemiSprites2, n);
    rt::GameObject* content = scrollContent.Get();
    // Has to be set before MenuChanged is sent below, because the scroll speed is read from this
    // width. Six entries give 6 times 190, or 1140 units.
    if (content) content->RectT().sizeDelta.x = float(n) * kButtonWidth;

    // buttons past the menu's length wait in the parking place
    for (size_t k = size_t(n); k < itemButtons.size(); ++k)
        if (rt::GameObject* b = itemButtons[k].Get()) {
            b->SetParent(HidenButtonsHolder.Get(), false);
            b->SetAnchoredPosition({0, 0});
        }
    // Menus count from 1 and targets from 0, so menu 3 takes entry 2. A menu number outside the
    // list leaves the handle empty.
    rt::Handle<rt::GameObject> target;
    if (subMenuNo >= 1 && size_t(subMenuNo) <= DragTargetPositions.size())
        target = DragTargetPositions[size_t(subMenuNo - 1)];
    for (int p = 1; p <= n; ++p) {
        const std::string key = MenuItems::Key(subMenuNo, p);
        const MenuItemData* d = entries.Find(key);
        // At most one button is missing per pass: with four buttons and six entries, passes 5 and
        // 6 each append one, which keeps index p - 1 below valid.
        if (size_t(p) > itemButtons.size()) {
            rt::GameObject* tmpl = btnMenuItemPref.Get();
            rt::GameObject* made = tmpl ? rt::E().Instantiate(tmpl, content) : nullptr;
            if (!made) return;  // nothing to make buttons from
            made->SetActive(true);
            itemButtons.emplace_back(made);
        }
        rt::GameObject* button = itemButtons[size_t(p - 1)].Get();
        if (!button) continue;
        button->SetParent(content, false);
        button->SetSiblingIndex(p - 1);
        // The catalogue key becomes the object's name, which TopMenuItem::MakeCopy hands on to the
        // dragged copy.
        button->SetName(key);
        button->SetLocalScale({1, 1, 1});
        auto* item = button->GetComponent<TopMenuItem>();
        if (!item || !d) continue;
        item->ActiveItemHolder = ActiveItemHolder;
        item->TargetPoint = {target};
        item->activeMenu = subMenuNo;
        rt::Image* pic = item->Picture();
        // Without a button picture of its own, the entry shows its item picture on the button, and
        // the copy takes over what the button shows. The drag fields are reset because a reused
        // button may still hold those of another menu.
        if (Trim(d->ButtonImgName).empty()) {
            if (rt::SpriteRef s = ItemPicture(Trim(d->Name))) {
                if (pic) pic->sprite = s;
                item->ImgeSize = d->ImgeSize;
                item->bChangeSpriteOnDrag = false;
                item->dragSprite = nullptr;
            }
        } else {
            const std::string want = Trim(d->ButtonImgName);
            for (rt::SpriteRef s : ItemiSprites) {
                if (!s || SheetAndName(*s) != want) continue;
                if (pic) pic->sprite = s;
                item->ImgeSize = d->ImgeSize;
                item->bChangeSpriteOnDrag = true;
                if (rt::SpriteRef drag = ItemPicture(d->Name)) item->dragSprite = drag;
                break;
            }
        }
    }
    gameObject()->SendMessage("MenuChanged", {}, true);
    if (auto* sr = scrollRect.Get()) sr->SetHorizontalNormalizedPosition(0);
}

void TopMenu::ShowTopMenu() {
    if (auto* a = animTopMenu.Get()) a->CrossFade("ShowMenu", 0.1f);
}

void TopMenu::HideTopMenu() {
    if (auto* a = animTopMenu.Get()) a->CrossFade("HideMenu", 0.1f);
}

// The count has to be at least activeMenu + 1, so menu 2 reacts from a count of 3;
// TopMenuItem::Gate uses the same threshold for dragging.
void TopMenu::ButtonItemClicked(std::string item) {
    // the dressing minigame's categories open one after the other
    if (RulesOf("Minigame 1").Count() < activeMenu + 1) return;
    // A fade still running would go on writing to the same images as the new one.
    StopAllCoroutines();
    rt::SpriteRef sp = nullptr;
    if (const MenuItemData* d = MenuItems::mitd.Find(item)) sp = ItemPicture(d->Name);
    // Menu 3 looks under "Canvas/Baby/P3"; a missing object or Image gives an empty handle.
    const std::string place = "Canvas/Baby/P" + std::to_string(activeMenu);
    auto find = [](const std::string& path) {
        rt::GameObject* go = rt::E().Find(path);
        return rt::Handle<rt::Image>(go ? go->GetComponent<rt::Image>() : nullptr);
    };
    Decoration1 = find(place + "/Decoration1");
    Decoration2 = find(place + "/Decoration2");
    if (sp) {
        // both routines block the clicks for half a second, also when a place is missing
        if (!Decoration1.Get() || !Decoration1->sprite)
            StartCoroutine(DecorationFadeIn(Decoration1, sp));
        else
            StartCoroutine(DecorationCrossFadeAndSwap(Decoration1, Decoration2, sp, true));
    } else {
        BlockFor(0.3f);
    }
    if (auto* sm = SoundManager::Instance()) sm->StopAndPlay_Sound(sm->ButtonClick);
}

// Fills an empty place and reports the action only after the full fade. The handle is tested again
// after each wait, since the image may be destroyed meanwhile.
rt::Routine TopMenu::DecorationFadeIn(rt::Handle<rt::Image> img, rt::SpriteRef sp) {
    BlockFor(0.5f);
    if (!img.Get()) co_return;
    img->sprite = sp;
    img->color = {1, 1, 1, 0};
    co_await rt::NextFrame();
    for (float t = 0; t < 1;) {
        // With a fixed step of 0.02 s, t grows by 0.04 and needs about 25 steps; min holds the
        // alpha at 1 if the last step overshoots.
        t += 2 * rt::FixedDeltaTime();
        if (!img.Get()) co_return;
        img->color = {1, 1, 1, std::min(t, 1.0f)};
        co_await rt::WaitForFixedStep();
    }
    if (img.Get()) img->color = {1, 1, 1, 1};
    drag::TellController("CompletedAction", {}, true);
}

// img2 brings in the new picture while img1 loses the old one; then img1 takes over the new
// picture and img2 is emptied. Decoration1 therefore holds the shown picture between fades, which
// ButtonItemClicked tests to choose its routine.
rt::Routine TopMenu::DecorationCrossFadeAndSwap(rt::Handle<rt::Image> img1,
                                                rt::Handle<rt::Image> img2, rt::SpriteRef sp,
                                                bool swapPositions) {
    BlockFor(0.5f);
    if (!img1.Get() || !img2.Get()) co_return;
    img2->sprite = sp;
    img2->color = {1, 1, 1, 0};
    co_await rt::NextFrame();
    for (float t = 0; t < 1;) {
        t += 2 * rt::FixedDeltaTime();
        if (!img1.Get() || !img2.Get()) co_return;
        const float u = std::min(t, 1.0f);
        img1->color = {1, 1, 1, 1 - u};
        img2->color = {1, 1, 1, u};
        co_await rt::WaitForFixedStep();
    }
    if (!img1.Get() || !img2.Get()) co_return;
    img1->color = {1, 1, 1, 1};
    img1->sprite = sp;
    img2->color = {1, 1, 1, 0};
    img2->sprite = nullptr;
    rt::GameObject* a = img1->gameObject();
    rt::GameObject* b = img2->gameObject();
    // img1 takes the size and, with the swap, the position where the new picture has just
    // appeared, so the picture does not jump at the handover.
    a->RectT().sizeDelta = b->RectT().sizeDelta;
    if (swapPositions) {
        const rt::Vec3 pa = a->Position();
        a->SetPosition(b->Position());
        b->SetPosition(pa);
    }
}

// ---- the arrows -------------------------------------------------------------------------------

void TopMenuButtons::ButtonPrevDown() {
    if (auto* sm = SoundManager::Instance()) sm->Play_ButtonClick();
    // One press cancels the other arrow, and either release clears both flags, so the strip never
    // gets two directions at once.
    bPrev = true;
    bNext = false;
}

void TopMenuButtons::ButtonNextDown() {
    if (auto* sm = SoundManager::Instance()) sm->Play_ButtonClick();
    bNext = true;
    bPrev = false;
}

void TopMenuButtons::MenuChanged() {
    const rt::GameObject* c = content.Get();
    const rt::ScrollRect* sr = scrollRect.Get();
    if (!c || !sr) return;
    const float w = c->RectSize().x;
    const float view = sr->gameObject()->RectSize().x;
    // Positions 0 to 1 cover w - view units, so this division gives a pace of about 0.35 w units
    // per second. With w = 1900 and view = 950 the speed is 665 / 951, about 0.7. The + 1 avoids a
    // zero divisor when strip and view are equally wide.
    speed = w * 0.35f / (w - view + 1);
}

void TopMenuButtons::Update() {
    rt::ScrollRect* sr = scrollRect.Get();
    if (!sr) return;
    const float p = sr->HorizontalNormalizedPosition();
    if (bPrev && p > 0)
        sr->SetHorizontalNormalizedPosition(p - rt::DeltaTime() * speed);
    else if (bNext && p < 1)
        sr->SetHorizontalNormalizedPosition(p + rt::DeltaTime() * speed);
    // Runs with no arrow held too, so a strip moved by other means is covered.
    ShowOnlyWhatTheViewHolds();
}

// The strip draws no clipping mask: a button whose middle lies outside the view (a long menu
// scrolled past it) hides its picture and takes no touches until it scrolls back in. Its own
// object stays active, so a copy it has out still lands.
void TopMenuButtons::ShowOnlyWhatTheViewHolds() {
    rt::ScrollRect* sr = scrollRect.Get();
    rt::GameObject* c = content.Get();
    if (!sr || !c) return;
    const rt::GameObject* view = sr->gameObject();
    // Positions are compared in world units, so the view's own width is scaled first: 950 at a
    // scale of 0.01 gives a half of 4.75.
    const float half = view->RectSize().x / 2 * view->LossyScale().x;
    for (size_t i = 0; i < c->ChildCount(); ++i) {
        rt::GameObject* b = c->Child(i);
        const bool inside = std::abs(b->Position().x - view->Position().x) <= half;
        if (auto* hit = b->GetComponent<rt::Image>()) hit->raycastTarget = inside;
        if (rt::GameObject* pic = b->Child(0)) pic->SetActive(inside);
    }
}

}  // namespace nursery
