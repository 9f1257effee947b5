"""Minigame 3: bedtime. A calm night nursery: the crying baby in its cradle, a strip of toys and
the pacifier at the top, the blanket folded on the cradle's rim, the bedside lamp with its pull
cord, the mobile over the cradle. Toy and pacifier onto the baby, blanket up, lamp off, then
rock the cradle until the baby sleeps."""
from kit import background, camera, canvas, comp, instance, obj, rect
from night import (CRADLE, LAMP, STRIP_Y, cradle, item_pref, lamp, mobile, sleep_particles,
                   strip_item, top_strip)
from pieces import block_all, button_home, button_next, curtain, tutorial, celebration

NAME = "Minigame 3"

STRIP = [("Teddy", "Toys/toy_teddy"), ("Pacifier", "Bedroom/pacifier"), ("Duck", "Toys/toy_duck"),
         ("Ball", "Toys/toy_ball"), ("Rocket", "Toys/toy_rocket")]
ITEM_X = {name: -255 + 170 * i for i, (name, _) in enumerate(STRIP)}  # at scroll position 0


def build():
    cam = camera()
    holder = obj("ActiveItemHolder", rect((0, 0), (0, 0)))
    pref = item_pref()
    cradle_obj, baby, blanket, toy_place, cucla = cradle(
        [comp("ItemAction", gamePhaseState="Cradle", bDragForAction=True)], baby_set=1)
    items = [strip_item(name, sprite, pref, holder, [cucla] if name == "Pacifier" else [toy_place],
                        DisposeItemDistance=2.2)
             for name, sprite in STRIP]
    menu = top_strip(items)
    room_lamp = lamp(comp("ItemAction", gamePhaseState="LampHandle", bClickForAction=True))
    sleeping = sleep_particles("psSleeping", (CRADLE[0] + 120, CRADLE[1] + 330))
    progress = instance("ProgressBar")
    home = button_home(cam)
    nxt = button_next(cam)
    particles = celebration("night")
    cx, cy = CRADLE
    baby_mouth = (cx, cy + 150 + 12)
    baby_hand = (cx + 126, cy + 150 + 44)
    tut = tutorial(
        starts=[(ITEM_X["Teddy"], STRIP_Y), (ITEM_X["Pacifier"], STRIP_Y), (cx, cy - 10),
                (LAMP[0] + 95, LAMP[1] - 50), (cx - 160, cy - 120)],
        ends=[baby_hand, baby_mouth, (cx, cy + 120), (LAMP[0] + 95, LAMP[1] - 50), (cx + 160, cy - 120)])
    cam["components"].append(comp(
        "Minigame3", topMenu=menu, progressBar=progress, ButtonNext=nxt, ButtonHome=home,
        Blanket=blanket, Lamp=room_lamp.child("LampHandle"), Cradle=cradle_obj, babyC=baby,
        psSleeping=sleeping, psLevelCompleted=particles))
    top_limit = obj("TopMovementLimit", rect((0, -110), (0, 0), (0.5, 1)))
    return [cam, canvas([background("Backgrounds/bg_nursery"), cradle_obj, mobile(), room_lamp, sleeping,
                         menu, progress, home, nxt, top_limit, pref, holder, particles, tut,
                         block_all(), curtain()])]
