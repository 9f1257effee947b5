"""Minigame 7: the mosquitoes. The night nursery with the crying baby in its cradle, the window
with its two curtains open, the bedside lamp lit; mosquitoes fly in from the sides (two already
there, more come), and the fly swatter waits bottom right: a tap anywhere sends it there. After
twelve swats the cream tube slides in; its spots on the baby are rubbed in, the curtains close,
the lamp goes off and the baby sleeps."""
from anim import clip, controller, curve
from kit import STRETCH, background, camera, canvas, comp, image, instance, invisible_hit_area, obj, rect
from night import CRADLE, LAMP, cradle, lamp, sleep_particles
from pieces import block_all, button_home, button_next, curtain, tutorial, celebration

NAME = "Minigame 7"

WINDOW = (450, 100)      # the window of the night nursery picture; the curtains end at 710
KREMA = (560, -260)      # the tube once shown
KREMA_OUT = (1400, -260)
AREA_TL, AREA_BR = (-540, 380), (540, -330)   # where the mosquitoes fly: a swatter sent to
                                              # the edge of it stays whole on a 4:3 screen
SWATTER_REST = (54, -216)  # where its first slide ends: world (0.5, -2)
HEAD = (0, 190)          # baby units, the middle of the face
SPOTS_HEAD = [(-110, 150), (100, 170), (0, 250)]
SPOTS_BODY = [(-120, -120), (110, -160), (0, -240)]


def mosquito(name, active=True):
    fly = image("Fly", "Mosquito/mosquito", size=(110, 92), extra=[comp("Animator", controller="mosquitoFly")])
    # a swatted mosquito turns into a soft puff that grows and fades (nothing stays behind)
    hit = image("Hit", "Mosquito/mosquito_hit", size=(120, 100), active=False,
                extra=[comp("Animator", controller="mosquitoPuff")])
    return obj(name, rect((0, 0), (110, 92)), [
        comp("MosquitoMove"),
        comp("AudioSource", clip="sounds/Mosquito", loop=True, volume=0.3),
        comp("Collider2D", shape="circle", radius=55, layer="Tool1Interact")], [fly, hit], active=active)


def mosquito_anims():
    clip("mosquito_fly", 0.4, [curve("", "scale", [(0, 1, 1), (0.1, 1.06, 0.94), (0.2, 1, 1), (0.3, 0.95, 1.05),
                                                   (0.4, 1, 1)]),
                               curve("", "rotation", [(0, -6), (0.2, 6), (0.4, -6)])], loop=True)
    controller("mosquitoFly", [], [{"name": "Fly", "clip": "mosquito_fly"}], [], default="Fly")
    clip("mosquito_puff", 0.7, [curve("", "scale", [(0, 0.5, 0.5), (0.2, 1.1, 1.1), (0.7, 1.35, 1.35)]),
                                curve("", "alpha", [(0, 0.95), (0.25, 0.85), (0.7, 0)])])
    clip("mosquito_puffed", 0.5, [curve("", "alpha", [(0, 0)])], loop=True)
    controller("mosquitoPuff", [], [{"name": "Puff", "clip": "mosquito_puff"},
                                    {"name": "Gone", "clip": "mosquito_puffed"}],
               [{"from": "Puff", "to": "Gone", "exitTime": 1.0, "duration": 0}], default="Puff")


def swatter():
    pic = image("Pic", "Mosquito/swatter", size=(180, 344))
    pic["rect"]["pivot"] = [0.5, 0.738]  # the head's middle
    test = obj("TestPoint", rect((0, 0), (0, 0)))
    paljka = obj("Paljka", rect((600, -216), (0, 0)), [comp("Animator", controller="swatter"),
                                                      comp("AnimationEvents")], [pic, test])
    clip("swatter_idle", 0.5, [curve("Pic", "scale", [(0, 1, 1)]), curve("Pic", "rotation", [(0, 0)])], loop=True)
    # a soft tap: the swatter leans back a little, pats down and turns see-through while it is
    # over the spot, so the baby's face is never hidden
    clip("swatter_smack", 0.45, [curve("Pic", "scale", [(0, 1, 1), (0.12, 1.05, 1.05), (0.25, 0.94, 0.94),
                                                       (0.45, 1, 1)]),
                                 curve("Pic", "rotation", [(0, 0), (0.12, 8), (0.25, -2), (0.45, 0)]),
                                 curve("Pic", "alpha", [(0, 1), (0.15, 0.45), (0.32, 0.45), (0.45, 1)])],
         events=[{"time": 0.25, "function": "AnimSmackEnd"}])
    clip("swatter_completed", 0.8, [curve("Pic", "position", [(0, 0, 0), (0.8, 500, -700)]),
                                    curve("Pic", "alpha", [(0, 1), (0.8, 0)])])
    clip("swatter_gone", 0.5, [curve("Pic", "alpha", [(0, 0)])], loop=True)
    controller("swatter", [], [{"name": "Idle", "clip": "swatter_idle"}, {"name": "Smack", "clip": "swatter_smack"},
                               {"name": "completed", "clip": "swatter_completed"},
                               {"name": "Gone", "clip": "swatter_gone"}],
               [{"from": "Smack", "to": "Idle", "exitTime": 1.0, "duration": 0},
                {"from": "completed", "to": "Gone", "exitTime": 1.0, "duration": 0}], default="Idle")
    area = obj("Swatter", STRETCH, [invisible_hit_area(), comp("Muhotepaljka", TestPoint=test)], [paljka])
    return area


def krema():
    tube = image("Krema", "Mosquito/cream_tube", pos=KREMA_OUT, size=(140, 240), raycast=True,
                 extra=[comp("ItemAction", gamePhaseState="Krema", bClickForAction=True, bEnabled=False),
                        comp("Animator", controller="krema")])
    out, shown = list(KREMA_OUT), list(KREMA)
    clip("krema_out", 0.5, [curve("", "position", [(0, *out)])], loop=True)
    clip("krema_show", 0.5, [curve("", "position", [(0, *out), (0.4, shown[0] - 20, shown[1]), (0.5, *shown)])])
    clip("krema_wait", 1.0, [curve("", "position", [(0, *shown)]),
                             curve("", "scale", [(0, 1, 1), (0.5, 1.08, 1.08), (1.0, 1, 1)])], loop=True)
    clip("krema_insert", 0.6, [curve("", "position", [(0, *shown)]),
                               curve("", "scale", [(0, 1, 1), (0.2, 1.1, 0.8), (0.6, 1, 1)])])
    clip("krema_hide", 0.5, [curve("", "position", [(0, *shown), (0.5, *out)])])
    controller("krema", [], [{"name": "Out", "clip": "krema_out"}, {"name": "show", "clip": "krema_show"},
                             {"name": "Wait", "clip": "krema_wait"}, {"name": "insert", "clip": "krema_insert"},
                             {"name": "hide", "clip": "krema_hide"}],
               [{"from": "show", "to": "Wait", "exitTime": 1.0, "duration": 0},
                {"from": "insert", "to": "Wait", "exitTime": 1.0, "duration": 0},
                {"from": "hide", "to": "Out", "exitTime": 1.0, "duration": 0}], default="Out")
    return tube


def window_curtains():
    left = image("Curtains1", "Mosquito/curtain_left", pos=(-190, 0), size=(140, 340), raycast=True,
                 extra=[comp("GraphicIgnoreRaycast")])
    right = image("Curtains2", "Mosquito/curtain_right", pos=(190, 0), size=(140, 340), raycast=True,
                  extra=[comp("GraphicIgnoreRaycast")])
    root = obj("Curtains", rect(WINDOW, (520, 360)), [
        comp("ItemAction", gamePhaseState="Curtains", bClickForAction=True),
        comp("Animator", controller="windowCurtains")], [left, right])
    clip("curtains_open", 0.5, [curve("Curtains1", "position", [(0, -190, 0)]),
                                curve("Curtains2", "position", [(0, 190, 0)])], loop=True)
    clip("curtains_close", 0.8, [curve("Curtains1", "position", [(0, -190, 0), (0.8, -80, 0)]),
                                 curve("Curtains1", "scale", [(0, 1, 1), (0.8, 1.7, 1)]),
                                 curve("Curtains2", "position", [(0, 190, 0), (0.8, 80, 0)]),
                                 curve("Curtains2", "scale", [(0, 1, 1), (0.8, 1.7, 1)])])
    clip("curtains_closed", 0.5, [curve("Curtains1", "position", [(0, -80, 0)]),
                                  curve("Curtains1", "scale", [(0, 1.7, 1)]),
                                  curve("Curtains2", "position", [(0, 80, 0)]),
                                  curve("Curtains2", "scale", [(0, 1.7, 1)])], loop=True)
    controller("windowCurtains", [{"name": "tClose", "type": "trigger"}],
               [{"name": "Open", "clip": "curtains_open"}, {"name": "Close", "clip": "curtains_close"},
                {"name": "Closed", "clip": "curtains_closed"}],
               [{"from": "Open", "to": "Close", "conditions": [{"param": "tClose", "mode": "if"}], "duration": 0},
                {"from": "Close", "to": "Closed", "exitTime": 1.0, "duration": 0}], default="Open")
    return root


def spots(name, places):
    return obj(name, rect((0, 0), (0, 0)), children=[
        obj("Place%d" % i, rect(p, (0, 0)), children=[
            image("Spot", "Mosquito/cream_spot", size=(110, 80), color=[1, 1, 1, 0])])
        for i, p in enumerate(places)])


def build():
    cam = camera()
    mosquito_anims()
    cradle_obj, baby, blanket, _, _ = cradle([], baby_set=1)
    blanket["components"] = [c for c in blanket["components"] if c["type"] != "ItemAction"]
    blanket["components"][0]["raycastTarget"] = False
    head_spots, body_spots = spots("SpotsHolderHead", SPOTS_HEAD), spots("SpotsHolderBody", SPOTS_BODY)
    rub = obj("RubCream", rect((0, 40), (520, 620)), [invisible_hit_area(), comp(
        "ItemAction", gamePhaseState="RubCream", bDragForAction=True, bEnabled=False)], active=False)
    baby.add(head_spots, body_spots, rub)
    # the cradle is only to look at here: its hit area would take the swatter's taps
    cradle_obj["components"] = [c for c in cradle_obj["components"] if c["type"] != "Image"]

    holder = obj("MosquitosHolder", rect((0, 0), (0, 0)), children=[mosquito("Mosquito1"), mosquito("Mosquito2")])
    pref = mosquito("PrefMosquito", active=False)
    room = obj("MosquitoRoom", STRETCH, children=[
        obj("TL", rect(AREA_TL, (0, 0))), obj("BR", rect(AREA_BR, (0, 0))), holder, pref])
    swat = swatter()
    tube = krema()
    window = window_curtains()
    room_lamp = lamp(comp("ItemAction", gamePhaseState="LampHandle", bClickForAction=True, bEnabled=False))
    sleeping = sleep_particles("psSleeping", (CRADLE[0] + 120, CRADLE[1] + 330))
    progress = instance("ProgressBar")
    home = button_home(cam)
    nxt = button_next(cam)
    particles = celebration("night")
    cx, cy = CRADLE
    lamp_cord = (LAMP[0] + 95, LAMP[1] - 50)
    tut = tutorial(
        starts=[(SWATTER_REST[0] + 200, SWATTER_REST[1]), KREMA, (cx - 120, cy + 200), (WINDOW[0] - 190, WINDOW[1]),
                lamp_cord],
        ends=[(-200, 200), KREMA, (cx + 120, cy + 200), (WINDOW[0] + 190, WINDOW[1]), lamp_cord])
    cam["components"].append(comp(
        "Minigame7", prefMosquito=pref, progressBar=progress, ButtonNext=nxt, ButtonHome=home, mt=swat,
        MosquitosHolder=holder, Curtains1=window.child("Curtains1"), Curtains2=window.child("Curtains2"),
        LampHandle=room_lamp.child("LampHandle"), Krema=tube, animKrema=tube, babyC=baby,
        SpotsHolderHead=head_spots, SpotsHolderBody=body_spots, RubCream=rub, psSleeping=sleeping,
        psLevelCompleted=particles))
    # low enough that the swatter sent there stays whole under the screen's top
    top_limit = obj("TopMovementLimit", rect((0, -130), (0, 0), (0.5, 1)))
    return [cam, canvas([background("Backgrounds/bg_nursery"), window, cradle_obj, room_lamp, room, swat, tube,
                         sleeping, progress, home, nxt, top_limit, particles, tut, block_all(), curtain()])]
