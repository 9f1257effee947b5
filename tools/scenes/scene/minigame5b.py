"""Minigame 5B: the cereal meal. Milk, cereal and fruit are poured into the baby's bowl (the
containers stand in a row and the next one slides forward), the spoon stirs, feeds the baby
five times, and the tissue wipes its mouth."""
from anim import clip, controller, curve
from kit import camera, canvas, comp, image, obj, rect
import kitchen
from kitchen import DISH_POS, FACE, FOOD_EMPTY, FOOD_POS, MOUTH, SPOON_POS, SPOON_TIP, TISSUE_POS

NAME = "Minigame 5B"

POUR = (-145, 95)  # where a container goes to pour into the bowl
# front place first: the milk, the cereal box behind it, the fruit bowl last
# each stands on the worktop (canvas y -240): its box's middle BOX_H / 2 above it
BOX_H = 280
SHELF_Y = -240 + BOX_H / 2
CONTAINERS = [("Milk", "Kitchen/milk", "Kitchen/stream_milk", (120, SHELF_Y), (160, 270), "Milk"),
              ("Cereal", "Kitchen/cereal_box", "Kitchen/stream_cereal", (340, SHELF_Y), (200, 280),
               "Cereal"),
              ("FruitBowl", "Kitchen/fruit_bowl", "Kitchen/stream_fruit", (565, SHELF_Y), (220, 160),
               "FruitBowl")]
STREAM_AT = (-125, -110)  # below the spout of a container tipped over the bowl
STAGES = 5
STIR = ((FOOD_POS[0] - 70, FOOD_POS[1]), (FOOD_POS[0] + 70, FOOD_POS[1]))


def container(no, name, sprite, stream, pos, size, kind, pour_point):
    """One container. Every container's box is BOX_H high with its picture standing on the box's
    bottom, so whichever slides to the front place stands on the worktop there."""
    drop = (BOX_H - size[1]) / 2
    node = obj(name, rect(pos, (size[0], BOX_H)), [
        comp("Animator", controller="pour"), comp("AnimationEvents"),
        comp("DragItem", ItemNo=no, animationType=kind, TargetPoint=[pour_point])],
        [obj("Tilt", rect((0, -drop), size), children=[image("Image", sprite, size=size, raycast=True)]),
         image("Stream", stream, pos=(STREAM_AT[0], STREAM_AT[1] - drop), size=(70, 220), active=False),
         obj("TestPoint", rect((-size[0] / 2 + 20, size[1] / 2 - 20 - drop), (0, 0)))])
    return kitchen.with_animator_of_self(node)


def build():
    cam = camera()
    chair, baby, tray = kitchen.baby_in_chair()
    bowl_point, mouth_point, face_point = kitchen.points()
    bowl = image("Bowl", "Kitchen/bowl", pos=DISH_POS, size=(330, 160))
    # the bowl's contents: the milk first rises into the bowl, the later looks fade in over it
    stages = []
    for n in range(STAGES):
        pos = (0, 40) if n == 0 else (0, 0)
        stages.append(image("DishFood%d" % n, "Kitchen/bowl_%d" % n, pos=pos, size=(250, 54),
                            active=False))
    food = obj("BowlFood", rect(FOOD_POS, (250, 54)), children=stages)
    rest = obj("FoodRest", rect(FOOD_POS, (0, 0)))
    full = obj("FoodFull", rect(FOOD_POS, (0, 0)))
    empty = obj("FoodEmpty", rect(FOOD_EMPTY, (0, 0)))
    pour_point = obj("PourPoint", rect(POUR, (0, 0)))
    containers = [container(i + 1, *c, pour_point=pour_point) for i, c in enumerate(CONTAINERS)]
    spoon = kitchen.spoon(baby, bowl_point, mouth_point, food, full, empty, "Kitchen/spoon_cereal",
                          mixing=stages[3])
    tissue = kitchen.tissue(face_point)
    play = [chair, baby, tray, bowl, food, rest, full, empty, bowl_point, mouth_point, face_point,
            pour_point] + containers + [spoon, tissue]
    front = CONTAINERS[0][3]
    spoon_at = (SPOON_POS[0] + SPOON_TIP[0], SPOON_POS[1])
    children, parts = kitchen.frame(
        cam, play,
        # 0 milk, 1 cereal, 2 fruit (each from the front place to the bowl), 3 stir in the bowl,
        # 4 feed (from the spoon to the bowl, then between bowl and mouth), 5 the tissue
        tut_starts=[front, front, front, STIR[0], FOOD_POS, TISSUE_POS],
        tut_ends=[POUR, POUR, POUR, STIR[1], MOUTH, FACE],
        extra_markers=[obj("TP3FS", rect(spoon_at, (0, 0)))], theme="breakfast")
    cam["components"].append(comp(
        "Minigame5B", babyC=baby, animSpoon=spoon, Milk=containers[0], Cereal=containers[1],
        FruitBowl=containers[2], cgTissue=tissue, DishFood=stages, DishFoodEndPos=rest, **parts))
    return [cam, canvas(children)]


def make_anims():
    kitchen.make_anims()
    tip = [(0, 0), (0.3, 62), (1.05, 66), (1.4, 0)]
    still = [curve("Tilt", "rotation", [(0, 0)]), curve("Stream", "active", [(0, False)])]
    clip("pour_idle", 0.5, still, loop=True)

    def pour(name, events):
        clip(name, 1.4, [curve("Tilt", "rotation", tip),
                         curve("Stream", "active", [(0, False), (0.3, True), (1.1, False)])],
             events=events)

    pour("pour_milk", [{"time": 0.3, "function": "AnimLiquidIn"},
                       {"time": 1.1, "function": "AnimLiquidStop"}])
    pour("pour_cereal", [{"time": 0.3, "function": "AnimCerealIn"},
                         {"time": 0.5, "function": "AnimCerealChangeSprite1"},
                         {"time": 0.85, "function": "AnimCerealChangeSprite2"},
                         {"time": 1.1, "function": "AnimCerealStop"}])
    pour("pour_fruit", [{"time": 0.6, "function": "AnimFruitsBowlChangeSprite"}])
    controller("pour", [], [{"name": "Idle", "clip": "pour_idle"},
                            {"name": "InsertMilk", "clip": "pour_milk"},
                            {"name": "InsertCereal", "clip": "pour_cereal"},
                            {"name": "InsertFruits", "clip": "pour_fruit"}],
               [{"from": s, "to": "Idle", "exitTime": 1.0, "duration": 0}
                for s in ("InsertMilk", "InsertCereal", "InsertFruits")], default="Idle")
