"""Minigame 5A: the blender meal. Three fruits go into the blender, the button blends them,
the jug pours the mash into the dish, the spoon feeds the baby five times and the tissue wipes
its mouth."""
from anim import clip, controller, curve
from kit import camera, canvas, comp, image, obj, rect
import kitchen
from kitchen import DISH_POS, FACE, FOOD_EMPTY, FOOD_POS, MOUTH, SPOON_POS, SPOON_TIP, TISSUE_POS

NAME = "Minigame 5A"

BLENDER_POS = (220, -30)
BLENDER_AWAY = 1300        # where the blender waits off to the right before it slides in
JUG_POS = (0, 60)          # below the blender
LID_PIVOT = (214 / 240, 1 - 56 / 70)   # the hinge in the lid's picture (tools/art/kitchen.py)
LID_HINGE = (-8 + (LID_PIVOT[0] - 0.5) * 240, 172 + (LID_PIVOT[1] - 0.5) * 70)  # on the jug
LID_OPEN = -105            # degrees: stood up and leaning back over the handle
DROP = (0, 150)            # the jug's mouth, below the jug: where the fruits fall in
JUG_POUR = (-95, 120)      # where the jug goes to pour into the dish
FRUITS = [("Fruit1", "Kitchen/fruit_apple", 400, (130, 130)),
          ("Fruit2", "Kitchen/fruit_banana", 522, (147, 130)),
          ("Fruit3", "Kitchen/fruit_strawberry", 644, (130, 130))]
FRUIT_Y = -165
CHOPS = ["Kitchen/chop_apple", "Kitchen/chop_banana", "Kitchen/chop_strawberry"]
MASH_START = (DISH_POS[0], -40)


def blender():
    chops = []
    for k in range(3):
        c = image("Chop%d" % k, "Kitchen/chop_apple", pos=(0, -112 + 34 * k), size=(170, 80))
        c["components"][0]["enabled"] = False
        chops.append(c)
    drop = obj("DropPoint", rect(DROP, (0, 0)))
    stream = image("PourStream", "Kitchen/pour_mash", pos=(-150, -120), size=(60, 220), active=False)
    # the lid turns on its hinge, on the jug's rim above the handle
    lid = image("Lid", "Kitchen/blender_lid", pos=LID_HINGE, size=(240, 70))
    lid["rect"]["pivot"] = list(LID_PIVOT)
    tilt = obj("Tilt", rect((0, 0), (260, 320)), children=[
        obj("Chops", rect((0, 0), (260, 320)), [comp("CanvasGroup", alpha=1)], children=chops),
        image("Glass", "Kitchen/blender_jug", size=(260, 320), raycast=True),
        # the blended fruit: the pieces melt into it at the end of the blending, and it runs out
        # as the jug pours
        image("Blended", "Kitchen/jug_mash", size=(260, 320), color=[1, 1, 1, 0]),
        lid])
    jug = obj("Jug", rect(JUG_POS, (260, 320)), [
        comp("Animator", controller="jug"),
        comp("DragItem", enabled=False, ItemNo=5, animationType="BlenderTop")],
        [drop, tilt, stream, obj("TestPoint", rect((-110, 130), (0, 0)))])
    kitchen.with_animator_of_self(jug)
    button = image("Button", "Kitchen/blender_button", pos=(0, -140), size=(110, 110), raycast=True,
                   extra=[comp("ItemAction", gamePhaseState="BlenderButton", bClickForAction=True)])
    root = obj("Blender", rect((BLENDER_POS[0] + BLENDER_AWAY, BLENDER_POS[1]), (300, 520)),
               [comp("Animator", controller="blender"), comp("AnimationEvents")],
               [jug, image("Base", "Kitchen/blender_base", pos=(0, -150), size=(280, 190)), button])
    return root, jug, drop, chops, button


def build():
    cam = camera()
    chair, baby, tray = kitchen.baby_in_chair()
    bowl_point, mouth_point, face_point = kitchen.points()
    dish = image("Dish", "Kitchen/dish", pos=DISH_POS, size=(320, 130),
                 extra=[comp("CanvasGroup", alpha=0), comp("Animator", controller="dish")])
    mash = image("Mash", "Kitchen/mash", pos=MASH_START, size=(220, 74), active=False)
    mash_rest = obj("MashRest", rect(FOOD_POS, (0, 0)))
    mash_empty = obj("MashEmpty", rect(FOOD_EMPTY, (0, 0)))
    blender_root, jug, drop, chops, button = blender()
    fruits = []
    for name, sprite, x, size in FRUITS:
        f = obj(name, rect((x, FRUIT_Y), size), [
            comp("DragItem", ItemNo=len(fruits) + 1, animationType="FruitBlender",
                 EndScaleFactor=0.55, TargetPoint=[drop], animator=blender_root)],
            [image("Image", sprite, size=size, raycast=True), obj("TestPoint", rect((0, 0), (0, 0)))])
        fruits.append(f)
    pour_point = obj("JugPourPoint", rect(JUG_POUR, (0, 0)))
    jug["components"][1]["TargetPoint"] = [pour_point]
    spoon = kitchen.spoon(baby, bowl_point, mouth_point, mash, mash_rest, mash_empty,
                          "Kitchen/spoon_food")
    tissue = kitchen.tissue(face_point)
    play = [chair, baby, tray, dish, mash, mash_rest, mash_empty, bowl_point, mouth_point,
            face_point, pour_point, blender_root] + fruits + [spoon, tissue]
    b = BLENDER_POS
    spoon_at = (SPOON_POS[0] + SPOON_TIP[0], SPOON_POS[1])
    children, parts = kitchen.frame(
        cam, play,
        # 0 a fruit into the blender, 1 the button, 2 the jug to the dish, 3 the spoon between the
        # dish and the mouth (first from the spoon), 4 the tissue to the face
        tut_starts=[(FRUITS[1][2], FRUIT_Y), (b[0], b[1] - 150), (b[0], b[1] + 60), FOOD_POS,
                    TISSUE_POS],
        tut_ends=[(b[0] + DROP[0], b[1] + JUG_POS[1] + DROP[1]), (b[0], b[1] - 150), JUG_POUR, MOUTH,
                  FACE],
        extra_markers=[obj("TP3FS", rect(spoon_at, (0, 0)))])
    cam["components"].append(comp(
        "Minigame5A", babyC=baby, animDish=dish, animSpoon=spoon, animBlender=blender_root,
        BlenderButton=button, BlenderTopPart=jug, cgTissue=tissue, DishFood=mash,
        DishFoodEndPos=mash_rest, FruitChops=chops, SpriteFruitChops=CHOPS, **parts))
    return [cam, canvas(children)]


def make_anims():
    kitchen.make_anims()
    x, y = BLENDER_POS
    away = x + BLENDER_AWAY
    lid = "Jug/Tilt/Lid"
    lid_rest = LID_HINGE

    def at_rest(length):
        return [curve("", "position", [(0, x, y)]), curve("", "rotation", [(0, 0)]),
                curve("", "scale", [(0, 1, 1)])]

    clip("blender_hidden", 0.5, [curve("", "position", [(0, away, y)])], loop=True)
    clip("blender_show", 0.7, [curve("", "position", [(0, away, y), (0.45, x - 30, y), (0.6, x + 10, y),
                                                      (0.7, x, y)]),
                               curve("", "rotation", [(0, -6), (0.45, 4), (0.7, 0)])])
    clip("blender_idle", 0.5, at_rest(0.5) + [curve(lid, "position", [(0, *lid_rest)]),
                                              curve(lid, "rotation", [(0, 0)])], loop=True)
    # the lid swings up on its hinge (a small overshoot), and back down with a little bump
    clip("blender_open", 0.25, at_rest(0.25) + [
        curve(lid, "position", [(0, *lid_rest)]),
        curve(lid, "rotation", [(0, 0), (0.18, LID_OPEN - 8), (0.25, LID_OPEN)])])
    clip("blender_close", 0.25, at_rest(0.25) + [
        curve(lid, "position", [(0, *lid_rest)]),
        curve(lid, "rotation", [(0, LID_OPEN), (0.2, 3), (0.25, 0)])])
    # four seconds of blending: the motor's sound starts and stops with the clip's events
    shake = [(round(i * 0.1, 2), x + (4 if i % 2 else -4), y) for i in range(40)] + [(4.0, x, y)]
    spin = [(round(i * 0.25, 2), i * 90) for i in range(17)]
    clip("blender_on", 4.0, [curve("", "position", shake),
                             curve("", "rotation", [(0, 0), (1, 1.5), (2, -1.5), (3, 1.5), (4, 0)]),
                             curve("Jug/Tilt/Chops", "rotation", spin),
                             curve("Jug/Tilt/Chops", "scale", [(0, 1, 1), (2, 0.9, 0.8), (4, 0.85, 0.7)]),
                             curve("Jug/Tilt/Chops", "groupAlpha", [(0, 1), (2.4, 1), (3.6, 0)]),
                             curve("Jug/Tilt/Blended", "alpha", [(0, 0), (2.2, 0), (3.4, 1)])],
         events=[{"time": 0.05, "function": "AnimBlenderOn"}, {"time": 3.9, "function": "AnimBlenderOff"}])
    clip("blender_hide", 0.8, [curve("", "position", [(0, x, y), (0.2, x - 30, y), (0.8, away, y)]),
                               curve("", "rotation", [(0, 0), (0.2, 4), (0.8, -8)])])
    controller("blender", [], [
        {"name": "Hidden", "clip": "blender_hidden"},
        {"name": "showBlender", "clip": "blender_show"},
        {"name": "Idle", "clip": "blender_idle"},
        {"name": "openCover", "clip": "blender_open"},
        {"name": "closeCover", "clip": "blender_close"},
        {"name": "BlenderOn", "clip": "blender_on"},
        {"name": "hideBlender", "clip": "blender_hide"},
    ], [
        {"from": "showBlender", "to": "Idle", "exitTime": 1.0, "duration": 0},
        {"from": "closeCover", "to": "Idle", "exitTime": 1.0, "duration": 0},
        {"from": "BlenderOn", "to": "Idle", "exitTime": 1.0, "duration": 0},
    ], default="Hidden")
    # the jug tips over the dish and pours, then stands up again (1.3 s)
    clip("jug_idle", 0.5, [curve("Tilt", "rotation", [(0, 0)]), curve("PourStream", "active", [(0, False)])],
         loop=True)
    clip("jug_pour", 1.3, [curve("Tilt", "rotation", [(0, 0), (0.3, 55), (1.0, 60), (1.3, 0)]),
                           curve("Tilt/Blended", "alpha", [(0, 1), (0.35, 1), (1.0, 0)]),
                           curve("PourStream", "active", [(0, False), (0.3, True), (1.05, False)])])
    controller("jug", [], [{"name": "Idle", "clip": "jug_idle"}, {"name": "PourMash", "clip": "jug_pour"}],
               [{"from": "PourMash", "to": "Idle", "exitTime": 1.0, "duration": 0}], default="Idle")
    # the dish pops onto the tray
    clip("dish_hidden", 0.5, [curve("", "scale", [(0, 0.3, 0.3)]), curve("", "groupAlpha", [(0, 0)])],
         loop=True)
    clip("dish_show", 0.5, kitchen.pop("", 0.5, True))
    controller("dish", [], [{"name": "Hidden", "clip": "dish_hidden"},
                            {"name": "showDish", "clip": "dish_show"}], [], default="Hidden")
