"""What the two meal scenes share: the kitchen, the baby in its high chair with the tray, the
points where the spoon and the tissue must go, the spoon, the tissue, the pieces every
minigame has, and the animations of the kitchen things."""
from anim import clip, controller, curve
from baby import P, baby_instance
from kit import STRETCH, background, comp, image, instance, obj, rect
from pieces import block_all, button_home, button_next, celebration, curtain, tutorial

BABY_POS = (-405, 40)
BABY_SCALE = 0.8
TRAY_POS = (-375, -190)
DISH_POS = (-275, -150)   # the dish (5A) or the bowl (5B) on the tray
FOOD_POS = (-275, -120)   # where the food rests in it: the spoon dips here
FOOD_EMPTY = (-275, -142)  # where the last of the food sinks to
MOUTH = (-405, 72)         # the baby's mouth (the spoon's second point)
FACE = (-380, 90)          # where the tissue wipes
SPOON_POS = (-85, -170)   # the spoon's place on the tray, right of the dish
SPOON_TIP = (-76, 0)       # the bowl of the spoon, from the spoon's centre
TISSUE_POS = (60, -150)    # the tissue appears on the worktop


def kitchen_background():
    return background("Backgrounds/bg_kitchen")


def baby_in_chair():
    """The high chair, the baby sitting in it (its food smear shown, transparent until fed),
    and the tray in front: three siblings, drawn in this order."""
    chair = image("HighChair", "Kitchen/high_chair", pos=(BABY_POS[0], -90), size=(560, 760))
    baby = baby_instance(BABY_POS, BABY_SCALE)
    baby.set(P("CleanWithTissue"), "transform", active=True)
    tray = image("Tray", "Kitchen/high_chair_tray", pos=TRAY_POS, size=(640, 120))
    return chair, baby, tray


def points():
    """The spoon's two points and the tissue's target."""
    return (obj("BowlPoint", rect(FOOD_POS, (0, 0))), obj("MouthPoint", rect(MOUTH, (0, 0))),
            obj("FacePoint", rect(FACE, (0, 0))))


def spoon(baby, bowl_point, mouth_point, food_bowl, full, empty, food_sprite, mixing=None):
    """The spoon: shown and hidden by its own clips, its script switched on by the controller."""
    food = image("Food", food_sprite, pos=(SPOON_TIP[0], 6), size=(60, 38))
    food["components"][0]["enabled"] = False
    node = obj("Spoon", rect(SPOON_POS, (240, 90)), [
        comp("CanvasGroup", alpha=0),
        comp("Animator", controller="spoon"),
        comp("Spoon", enabled=False, TargetPoint=[bowl_point, mouth_point], FoodSpoon=food,
             FoodBowl=food_bowl, FoodBowlStartPos=full, FoodBowlEndPos=empty, MixingFood=mixing,
             CleanWithTissue=baby.at(P("CleanWithTissue")), babyC=baby)],
        [image("Image", "Kitchen/spoon", size=(240, 90), raycast=True), food,
         obj("TestPoint", rect(SPOON_TIP, (0, 0)))])
    return node


def tissue(face_point):
    """The tissue: hidden until the baby has eaten, then fades in; dragged to the face it wipes."""
    return with_animator_of_self(obj("Tissue", rect(TISSUE_POS, (170, 150)), [
        comp("CanvasGroup", alpha=0),
        comp("Animator", controller="tissue"),
        comp("AnimationEvents"),
        comp("DragItem", ItemNo=4, animationType="TissueClean", TargetPoint=[face_point])],
        [image("Image", "Kitchen/tissue", size=(170, 150), raycast=True),
         obj("TestPoint", rect((0, 0), (0, 0)))], active=False))


def with_animator_of_self(node):
    """A DragItem whose delivery drives the object's own Animator."""
    for c in node["components"]:
        if c["type"] == "DragItem":
            c["animator"] = node
    return node


def frame(cam, play, tut_starts, tut_ends, extra_markers=(), theme="kitchen"):
    """The pieces every minigame has, around the scene's own objects `play` (in draw order):
    progress bar, Home, Next, the top limit of drags, the holder of dragged things, the
    celebration (in the colours of `theme`), the tutorial, the blocker and the curtain. Returns
    (canvas children, parts)."""
    progress = instance("ProgressBar")
    home = button_home(cam)
    nxt = button_next(cam)
    particles = celebration(theme)
    tut = tutorial(starts=tut_starts, ends=tut_ends)
    tut.child("TutorialMarkers").add(*extra_markers)
    top_limit = obj("TopMovementLimit", rect((0, -170), (0, 0), (0.5, 1)))
    holder = obj("ActiveItemHolder", rect((0, 0), (0, 0)))
    children = [kitchen_background()] + list(play) + [progress, home, nxt, top_limit, holder,
                                                      particles, tut, block_all(), curtain()]
    return children, dict(progressBar=progress, ButtonNext=nxt, ButtonHome=home,
                          psLevelCompleted=particles)


# ---------------------------------------------------------------------------------------------
# Animations


def pop(node_path, length, grow):
    """Scale and group alpha of a pop in (grow) or out."""
    if grow:
        return [curve(node_path, "scale", [(0, 0.3, 0.3), (length * 0.6, 1.12, 1.12), (length, 1, 1)]),
                curve(node_path, "groupAlpha", [(0, 0), (length * 0.4, 1)])]
    return [curve(node_path, "scale", [(0, 1, 1), (length * 0.3, 1.08, 1.08), (length, 0.3, 0.3)]),
            curve(node_path, "groupAlpha", [(0, 1), (length, 0)])]


def make_anims():
    # the spoon: hidden, popping in (it has to be whole after 0.7 s), popping out
    clip("spoon_hidden", 0.5, [curve("", "scale", [(0, 0.3, 0.3)]), curve("", "groupAlpha", [(0, 0)])],
         loop=True)
    clip("spoon_show", 0.7, pop("", 0.7, True))
    clip("spoon_hide", 0.5, pop("", 0.5, False))
    controller("spoon", [], [{"name": "Hidden", "clip": "spoon_hidden"},
                             {"name": "showSpoon", "clip": "spoon_show"},
                             {"name": "hideSpoon", "clip": "spoon_hide"}], [], default="Hidden")
    # the tissue rubs the baby's mouth for 1.2 s
    img = "Image"
    clip("tissue_idle", 0.5, [curve(img, "position", [(0, 0, 0)]), curve(img, "rotation", [(0, 0)])],
         loop=True)
    rub = [(0, 0, 0), (0.15, -26, 6), (0.3, 22, -4), (0.45, -26, 6), (0.6, 22, -4), (0.75, -26, 6),
           (0.9, 22, -4), (1.05, -10, 2), (1.2, 0, 0)]
    clip("tissue_clean", 1.2, [curve(img, "position", rub),
                               curve(img, "rotation", [(0, 0), (0.3, -12), (0.6, 10), (0.9, -8),
                                                       (1.2, 0)])],
         events=[{"time": 1.2, "function": "AnimTissueCleanEnd"}])
    controller("tissue", [], [{"name": "Idle", "clip": "tissue_idle"},
                              {"name": "TissueClean", "clip": "tissue_clean"}], [], default="Idle")
