"""The selection scene: three babies side by side, each with its minigame's icon on a rug."""
from baby import baby_instance
from kit import (STRETCH, TOP_RIGHT, background, button, camera, canvas, comp, image, obj, on_click,
                 rect)
from pieces import block_all, button_home, curtain, popup_ok

NAME = "SelectMinigame"

SLOT_ANCHOR_X = [1 / 6, 0.5, 5 / 6]  # thirds of the screen: three babies fit 4:3 to 19.5:9


def build():
    cam = camera()
    cv = canvas([])
    slots, babies, icons = [], [], []
    for i, ax in enumerate(SLOT_ANCHOR_X):
        baby = baby_instance((0, 60), 0.7, baby_set=[1, 2, 4][i])
        icon = image("Icon", "Icons/mg%d" % [7, 4, 5][i], size=(140, 140))
        # the baby's body, head and dress, the rug and the icon's badge catch the pointer; the
        # slot's one button above them all opens the slot's minigame
        holder = obj("Holder", rect((0, 0), (520, 900)),
                     [comp("CanvasGroup", alpha=1), comp("Animator", controller="slot")], [
            image("Rug", "UI/slot_rug", pos=(0, -230), size=(440, 140), raycast=True),
            baby,
            image("IconBadge", "UI/icon_badge", pos=(125, -290), size=(165, 165), children=[icon],
                  raycast=True),
        ])
        slots.append(obj("Slot%d" % i, rect((0, -40), (460, 900), (ax, 0.5)),
                         [comp("Button", onClick=[on_click(cam, "ButtonBabyClicked", i)])], [holder]))
        babies.append(baby)
        icons.append(icon)
    slot_obj = obj("Slots", STRETCH, children=slots)
    more = button("ButtonMoreGames", "UI/btn_more", cam, "ButtonMoreGamesClicked", (-100, -100),
                  anchor=TOP_RIGHT)
    more_games = popup_ok("PupUpMoreGames", cv, "more_title", "更多游戏", "more_msg", "更多好玩的游戏，敬请期待！")
    popups = obj("PopUps", STRETCH, children=[more_games])
    cam["components"].append(comp("SelectMinigameScene", menuManager=cv, PupUpMoreGames=more_games,
                                  babies=babies, MinigameIcons=icons,
                                  spritesMinigames=["Icons/mg%d" % k for k in range(8)]))
    blocker = block_all()
    cv.add(background("Backgrounds/bg_select"), slot_obj, button_home(cam), more, popups, blocker, curtain())
    cv["components"].append(comp("MenuManager", BlockAll=blocker))
    return [cam, cv]
