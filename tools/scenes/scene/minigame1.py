"""Minigame 1: undressing and dressing. The crying baby sits in the nursery in a dirty onesie
over a dirty diaper; the laundry basket stands beside it. The child drops the onesie, then the
diaper into the basket; then the top strip opens on the diapers and the right-hand menu's four
buttons choose the category it lists (diapers, onesies, socks, bibs), and the child dresses the
baby with one item of each, in that order."""
from anim import clip, controller, curve
from baby import P, baby_instance
from kit import button, camera, canvas, comp, image, background, instance, obj, rect
from laundry import (BABY_SCALE, FLOWER_ON_BASKET, SLOTS, basket as laundry_basket, catalogue_strip,
                     dirty_piece, flower as basket_flower)
from night import STRIP_Y, item_pref
from pieces import block_all, button_home, button_next, curtain, tutorial, celebration

NAME = "Minigame 1"

BABY = (-170, -90)     # the baby's middle
BASKET = (270, -300)  # left of Next on a 4:3 screen
RIGHT_MENU_X = -110    # from the right edge
RMB_Y = [300, 125, -50, -225]  # the lowest clear of Next on a 4:3 screen
ICONS = ["MenuItems/diaper/diaper_1", "MenuItems/Onesie/1", "MenuItems/diaper-2/icon_socks_1",
         "MenuItems/diaper-2/bib_1"]
FIRST_ITEM_X = -255    # the strip's first button at scroll position 0

# where each category's item sits on the baby (baby units); the bib hangs under the chin
PLACES = [("SocksPlace", SLOTS["Socks"]["pos"]), ("DiaperPlace", SLOTS["BabyDiaper"]["pos"]),
          ("ClothesPlace", SLOTS["BabyClothes"]["pos"]),
          ("BibPlace", (SLOTS["Bib"]["pos"][0], SLOTS["Bib"]["pos"][1] - 100))]
MENU_PLACE = {1: "DiaperPlace", 2: "ClothesPlace", 3: "SocksPlace", 4: "BibPlace"}


def on_baby(pos):
    """A point given in baby units, in canvas units."""
    return (BABY[0] + pos[0] * BABY_SCALE, BABY[1] + pos[1] * BABY_SCALE)


def build():
    cam = camera()
    holder = obj("ActiveItemHolder", rect((0, 0), (0, 0)))
    top_limit = obj("TopMovementLimit", rect((0, -150), (0, 0), (0.5, 1)))

    # the basket with its catch wobble; its point is where the pieces fly to
    basket, point = laundry_basket(BASKET, "laundryBasket")
    controller("laundryBasket", [], [{"name": "Idle", "clip": "basket_idle"},
                                     {"name": "Basket", "clip": "basket_catch"}],
               [{"from": "Basket", "to": "Idle", "exitTime": 1.0, "duration": 0}], default="Idle")
    flower = basket_flower((BASKET[0] + FLOWER_ON_BASKET[0], BASKET[1] + FLOWER_ON_BASKET[1]))

    places = {name: obj(name, rect(pos, (0, 0))) for name, pos in PLACES}
    pieces = [dirty_piece("DirtyDiaper", 1, "MenuItems/diaper/diaper_1", (220, 140),
                          SLOTS["BabyDiaper"]["pos"], point, holder, flower, top_limit),
              dirty_piece("DirtyOnesie", 0, "MenuItems/Onesie/1", (372, 500),
                          SLOTS["BabyClothes"]["pos"], point, holder, flower, top_limit)]
    baby = baby_instance(BABY, scale=BABY_SCALE, children=list(places.values()) + pieces)
    baby.set(P("BabyDiaper"), "transform", active=False)

    # the top strip: the controller fills it with the selected category's items
    pref = item_pref()
    menu, btn, parked = catalogue_strip(
        pref, holder, [places[MENU_PLACE[m]] for m in (1, 2, 3, 4)],
        ["MenuItems/diaper-2/icon_socks_%d" % n for n in range(1, 11)])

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
    particles = celebration("dressing")
    tap = [(RIGHT_MENU_X, y, (1, 0.5)) for y in RMB_Y]  # from the right edge, as the buttons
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
    return [cam, canvas([background("Backgrounds/bg_dressing"), basket, flower, baby, menu, right,
                         progress, home, nxt, top_limit, pref, btn, parked, holder, particles, tut,
                         block_all(), curtain()])]
