#include "minigames/MiniGame1.h"

namespace nursery {
RT_REGISTER(MiniGame1);

int MiniGame1::CompletedActionNo = 0;

void MiniGame1::SlideRightMenuIn() {
    if (auto* a = animRightMenu.Get()) a->Play("ShowRightMenu");
}

void MiniGame1::SmileWhenDressed(int n) {
    if (n > 2)
        if (auto* baby = babyC.Get()) baby->BabySmile();
}

// A dirty piece is in the basket. After the second the dressing starts on category 1. The
// piece played its own sound; the controller adds none (but the button click of selecting).
void MiniGame1::DirtyClothesInBasket(int) {
    const int n = ++CompletedActionNo;
    if (auto* bar = progressBar.Get()) bar->SetProgress(float(n) / float(kTotalActions), true);
    if (n == 2) {
        RightMenuButtonClicked(1);
        if (auto* m = topMenu.Get()) m->ShowTopMenu();
    }
    minigame::AskForHint(n);
}

// Before both pieces are off the buttons only click.
void MiniGame1::RightMenuButtonClicked(int menu) {
    if (CompletedActionNo > 1) {
        auto show = [this](int index, rt::SpriteRef s) {
            if (index >= 0 && size_t(index) < rightMenuButtonImages.size())
                if (auto* img = rightMenuButtonImages[size_t(index)].Get()) img->sprite = s;
        };
        show(selectedMenu - 1, rmbInactive);
        show(menu - 1, rmbActive);
        selectedMenu = menu;
        if (auto* m = topMenu.Get()) m->SetMenuItems(menu);
        ShowTut();
    }
    minigame::ButtonClick();
}

// Count 2..5: drag an item of the next category when it is selected, else tap its button.
void MiniGame1::ShowTut() {
    static constexpr int kDrag[] = {2, 5, 7, 9}, kTap[] = {3, 4, 6, 8};
    const int n = CompletedActionNo;
    if (n < 2 || n > 5) return;
    minigame::AskForHint(selectedMenu == n - 1 ? kDrag[n - 2] : kTap[n - 2]);
}

}  // namespace nursery
