"""What the two scenes with the laundry basket share ("Minigame 1" dressing, "Minigame 4"
changing): the baby at the scale the wearable items are drawn for, its slots, the basket that
catches the dirty pieces (Animator with "Basket", the catch wobble), the flower shown while a
piece is held, a dirty piece on the baby with its top edge, and the top strip the controller
fills with catalogue items. Positions are canvas units from the middle of the screen."""
import json
import os

from anim import clip, curve
from kit import ART, comp, image, invisible_hit_area, obj, rect
from night import top_strip

BABY_SCALE = 0.64      # the scale the wearable items are drawn for (tools/art/menuitems.py)

with open(os.path.join(ART, "Baby", "Baby1", "layout.json"), encoding="utf-8") as fh:
    SLOTS = json.load(fh)["slots"]


def basket_clips():
    clip("basket_idle", 0.5, [curve("", "scale", [(0, 1, 1)])], loop=True)
    clip("basket_catch", 0.6, [curve("", "scale", [(0, 1, 1), (0.15, 1.12, 0.9), (0.3, 0.94, 1.08),
                                                   (0.45, 1.03, 0.97), (0.6, 1, 1)])])


def basket(pos, controller_name):
    """The basket with its point, where the pieces fly to; its Animator plays "Basket"."""
    point = obj("Point", rect((0, 30), (0, 0)))
    basket_clips()
    return image("Basket", "Laundry/basket", pos=pos, size=(300, 260), children=[point],
                 extra=[comp("Animator", controller=controller_name)]), point


# where the flower stands in the basket, from the basket's middle: its stem's foot in the
# opening, just above the front rim, so it reads as stuck in the basket
FLOWER_ON_BASKET = (60, 126)


def flower(pos):
    return image("Flower", "Laundry/flower", pos=pos, size=(140, 140), color=[1, 1, 1, 0])


def dirty_piece(name, number, sprite, size, at, point, holder, flower_node, limit):
    """A dirty piece worn on the baby (`size` in canvas units, `at` in baby units). Its child
    "TopEdge" marks the middle of its upper edge, which a drag keeps below `limit`."""
    local = (size[0] / BABY_SCALE, size[1] / BABY_SCALE)
    dirt = image("Dirt", "Baby/Common/dirt", pos=(60, -20 if number == 0 else 10), size=(130, 90))
    edge = obj("TopEdge", rect((0, local[1] / 2), (0, 0)))
    piece = image(name, sprite, pos=at, size=local, raycast=True, children=[dirt, edge])
    piece["components"].append(comp("DirtyClothes", DirtyItemNo=number, TargetPoint=point, TestPoint=piece,
                                    ActiveItemHolder=holder, Flower=flower_node,
                                    TestTopMovementLimit=edge, TopMovementLimit=limit))
    return piece


def catalogue_strip(item_pref, holder, targets, sprites=()):
    """The top strip with no items of its own: the controller fills it from the catalogue with
    copies of the inactive "MenuItemButton" (surplus buttons wait in "HidenButtonsHolder").
    Returns the strip, the button template and the parking object."""
    btn = obj("MenuItemButton", rect((0, 0), (170, 170)),
              [invisible_hit_area(), comp("TopMenuItem", itemPref=item_pref, ActiveItemHolder=holder,
                                          DisposeItemDistance=2.2)],
              [image("Pic", None, size=(150, 150))], active=False)
    parked = obj("HidenButtonsHolder", rect((0, 0), (0, 0)), active=False)
    menu = top_strip([])
    menu["components"][0].update(
        btnPref=btn, btnMenuItemPref=btn, HidenButtonsHolder=parked, ActiveItemHolder=holder,
        DragTargetPositions=list(targets))
    if sprites:
        menu["components"][0]["ItemiSprites"] = list(sprites)
    return menu, btn, parked
