"""Minigame 1: undressing and dressing. The crying baby sits in the nursery in a dirty onesie
over a dirty diaper; the laundry basket stands beside it. The child drops the onesie, then the
diaper into the basket; then the top strip opens on the diapers and the right-hand menu's four
buttons choose the category it lists (diapers, onesies, socks, bibs), and the child dresses the
baby with one item of each, in that order."""
import json
import os

from anim import clip, controller, curve
from baby import P, baby_instance
from kit import ART, button, camera, canvas, comp, image, background, instance, invisible_hit_area, obj, rect
from night import STRIP_Y, item_pref, top_strip
from pieces import block_all, button_home, button_next, curtain, tutorial

NAME = "Minigame 1"

BABY = (-170, -90)     # the baby's middle
BABY_SCALE = 0.64      # the scale the wearable items are drawn for (tools/art/menuitems.py)
BASKET = (300, -300)
RIGHT_MENU_X = -110    # from the right edge
RMB_Y = [270, 90, -90, -270]
ICONS = ["MenuItems/diaper/diaper_1", "MenuItems/Onesie/1", "MenuItems/diaper-2/icon_socks_1",
         "MenuItems/diaper-2/bib_1"]
FIRST_ITEM_X = -255    # the strip's first button at scroll position 0

with open(os.path.join(ART, "Baby", "Baby1", "layout.json"), encoding="utf-8") as fh:
    SLOTS = json.load(fh)["slots"]
# where each category's item sits on the baby (baby units); the bib hangs under the chin
PLACES = [("SocksPlace", SLOTS["Socks"]["pos"]), ("DiaperPlace", SLOTS["BabyDiaper"]["pos"]),
          ("ClothesPlace", SLOTS["BabyClothes"]["pos"]),
          ("BibPlace", (SLOTS["Bib"]["pos"][0], SLOTS["Bib"]["pos"][1] - 100))]
MENU_PLACE = {1: "DiaperPlace", 2: "ClothesPlace", 3: "SocksPlace", 4: "BibPlace"}


def on_baby(pos):
    """A point given in baby units, in canvas units."""
    return (BABY[0] + pos[0] * BABY_SCALE, BABY[1] + pos[1] * BABY_SCALE)


def dirty_piece(name, number, sprite, size, at, point, holder, flower, limit):
    local = (size[0] / BABY_SCALE, size[1] / BABY_SCALE)
    dirt = image("Dirt", "Baby/Common/dirt", pos=(60, -20 if number == 0 else 10), size=(130, 90))
    piece = image(name, sprite, pos=at, size=local, raycast=True, children=[dirt])
    piece["components"].append(comp("DirtyClothes", DirtyItemNo=number, TargetPoint=point, TestPoint=piece,
                                    ActiveItemHolder=holder, Flower=flower, TopMovementLimit=limit))
    return piece


def build():
    cam = camera()
    holder = obj("ActiveItemHolder", rect((0, 0), (0, 0)))
    top_limit = obj("TopMovementLimit", rect((0, -150), (0, 0), (0.5, 1)))

    # the basket with its catch wobble; its point is where the pieces fly to
    point = obj("Point", rect((0, 30), (0, 0)))
    basket = image("Basket", "Laundry/basket", pos=BASKET, size=(300, 260), children=[point],
                   extra=[comp("Animator", controller="laundryBasket")])
    clip("basket_idle", 0.5, [curve("", "scale", [(0, 1, 1)])], loop=True)
    clip("basket_catch", 0.6, [curve("", "scale", [(0, 1, 1), (0.15, 1.12, 0.9), (0.3, 0.94, 1.08),
                                                   (0.45, 1.03, 0.97), (0.6, 1, 1)])])
    controller("laundryBasket", [], [{"name": "Idle", "clip": "basket_idle"},
                                     {"name": "Basket", "clip": "basket_catch"}],
               [{"from": "Basket", "to": "Idle", "exitTime": 1.0, "duration": 0}], default="Idle")
    flower = image("Flower", "Laundry/flower", pos=(BASKET[0] + 40, BASKET[1] + 200), size=(140, 140),
                   color=[1, 1, 1, 0])

    places = {name: obj(name, rect(pos, (0, 0))) for name, pos in PLACES}
    pieces = [dirty_piece("DirtyDiaper", 1, "MenuItems/diaper/diaper_1", (220, 140),
                          SLOTS["BabyDiaper"]["pos"], point, holder, flower, top_limit),
              dirty_piece("DirtyOnesie", 0, "MenuItems/Onesie/1", (372, 500),
                          SLOTS["BabyClothes"]["pos"], point, holder, flower, top_limit)]
    baby = baby_instance(BABY, scale=BABY_SCALE, children=list(places.values()) + pieces)
    baby.set(P("BabyDiaper"), "transform", active=False)

    # the top strip: the controller fills it with the selected category's items
    pref = item_pref()
    btn = obj("MenuItemButton", rect((0, 0), (170, 170)),
              [invisible_hit_area(), comp("TopMenuItem", itemPref=pref, ActiveItemHolder=holder,
                                          DisposeItemDistance=2.2)],
              [image("Pic", None, size=(150, 150))], active=False)
    parked = obj("HidenButtonsHolder", rect((0, 0), (0, 0)), active=False)
    menu = top_strip([])
    menu["components"][0].update(
        btnPref=btn, btnMenuItemPref=btn, HidenButtonsHolder=parked, ActiveItemHolder=holder,
        DragTargetPositions=[places[MENU_PLACE[m]] for m in (1, 2, 3, 4)],
        ItemiSprites=["MenuItems/diaper-2/icon_socks_%d" % n for n in range(1, 11)])

    # the right-hand menu: four category buttons, sliding in from the right edge
    buttons = [button("Category%d" % (k + 1), "Laundry/rmb_inactive", cam, "RightMenuButtonClicked",
                      (0, y), arg=k + 1, size=(170, 170),
                      children=[image("Icon", ICONS[k], size=(120, 120))])
               for k, y in enumerate(RMB_Y)]
    right = obj("RightMenu", rect((RIGHT_MENU_X + 400, 0), (200, 760), (1, 0.5)),
                [comp("Animator", controller="rightMenu1")], buttons)
    clip("rightmenu1_hidden", 0.5, [curve("", "position", [(0, RIGHT_MENU_X + 400, 0)])], loop=True)
    clip("rightmenu1_show", 0.5, [curve("", "position", [(0, RIGHT_MENU_X + 400, 0), (0.4, RIGHT_MENU_X - 12, 0),
                                                         (0.5, RIGHT_MENU_X, 0)])])
    controller("rightMenu1", [], [{"name": "Hidden", "clip": "rightmenu1_hidden"},
                                  {"name": "ShowRightMenu", "clip": "rightmenu1_show"}], [], default="Hidden")

    progress = instance("ProgressBar")
    home = button_home(cam)
    nxt = button_next(cam)
    particles = instance("Celebration")
    tap = [(1920 // 2 + RIGHT_MENU_X, y) for y in RMB_Y]  # on a 1920 wide screen
    first = (FIRST_ITEM_X, STRIP_Y)
    put = {m: on_baby(dict(PLACES)[MENU_PLACE[m]]) for m in (1, 2, 3, 4)}
    tut = tutorial(
        starts=[on_baby(SLOTS["BabyClothes"]["pos"]), on_baby(SLOTS["BabyDiaper"]["pos"]), first,
                tap[0], tap[1], first, tap[2], first, tap[3], first],
        ends=[(BASKET[0], BASKET[1] + 30)] * 2 + [put[1], tap[0], tap[1], put[2], tap[2], put[3], tap[3], put[4]])
    cam["components"].append(comp(
        "MiniGame1", rmbActive="Laundry/rmb_active", rmbInactive="Laundry/rmb_inactive",
        rightMenuButtonImages=buttons, topMenu=menu, animRightMenu=right, progressBar=progress,
        ButtonHome=home, ButtonNext=nxt, babyC=baby, psLevelCompleted=particles))
    return [cam, canvas([background("Backgrounds/bg_nursery"), basket, flower, baby, menu, right,
                         progress, home, nxt, top_limit, pref, btn, parked, holder, particles, tut,
                         block_all(), curtain()])]
