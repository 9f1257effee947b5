"""Minigame 4: changing and care. The crying baby sits on the changing table in a dirty diaper,
with a smear of food on its cheek, sore pink patches on its face and tummy and crumbs round its
mouth; the laundry basket rolls in beside it. The dirty diaper goes into the basket, which rolls
away while the top strip opens on the fresh diapers; one goes on the baby. Then the right-hand
menu slides in with the tissue box and the toothbrush: the tissue wipes the cheek, the cream
tube on the shelf is tapped and cream spots come on the sore patches, the child rubs them in,
and the toothbrush brushes the crumbs away while the baby holds its mouth open."""
from anim import clip, controller, curve
from baby import P, baby_instance
from kit import background, camera, canvas, comp, image, instance, invisible_hit_area, obj, rect
from laundry import (BABY_SCALE, FLOWER_ON_BASKET, SLOTS, basket as laundry_basket, catalogue_strip,
                     dirty_piece, flower as basket_flower)
from night import STRIP_Y, item_pref
from pieces import block_all, button_home, button_next, curtain, tutorial, celebration

NAME = "Minigame 4"

BABY = (-110, -60)        # the baby's middle, sitting on the changing mat
BASKET = (360, -300)
BASKET_OUT = (1500, -300)  # beyond the right edge of the widest screen
TUBE = (300, 40)          # on the shelf, left of the framed star
RIGHT_MENU_X = -110       # from the right edge
TISSUE_Y, BRUSH_Y = 150, -150
FIRST_ITEM_X = -255       # the strip's first button at scroll position 0
# baby units: the sore patches where the cream goes, the cheek the tissue wipes, the mouth
SPOTS_HEAD = [(-125, 95), (125, 95), (0, 232)]
SPOTS_BODY = [(-110, -120), (95, -170), (10, -40)]
CHEEK = SLOTS["CleanWithTissue"]["pos"]
MOUTH = SLOTS["Mouth"]["pos"]


def on_baby(pos):
    """A point given in baby units, in canvas units."""
    return (BABY[0] + pos[0] * BABY_SCALE, BABY[1] + pos[1] * BABY_SCALE)


def basket_anims():
    """In at the opening ("ShowRightMenu"), the catch wobble ("Basket"), out after the catch
    ("HideRightMenu"); each rests in its own holding state."""
    out, there = list(BASKET_OUT), list(BASKET)
    clip("basket4_away", 0.5, [curve("", "position", [(0, *out)])], loop=True)
    clip("basket4_in", 0.6, [curve("", "position", [(0, *out), (0.45, there[0] - 20, there[1]), (0.6, *there)]),
                             curve("", "rotation", [(0, 10), (0.45, -4), (0.6, 0)])])
    clip("basket4_there", 0.5, [curve("", "position", [(0, *there)])], loop=True)
    clip("basket4_out", 0.7, [curve("", "position", [(0, *there), (0.15, there[0] - 30, there[1]), (0.7, *out)]),
                              curve("", "rotation", [(0, 0), (0.15, 6), (0.7, -10)])])
    controller("laundryBasket4", [], [
        {"name": "Away", "clip": "basket4_away"}, {"name": "ShowRightMenu", "clip": "basket4_in"},
        {"name": "There", "clip": "basket4_there"}, {"name": "Basket", "clip": "basket_catch"},
        {"name": "HideRightMenu", "clip": "basket4_out"}, {"name": "Gone", "clip": "basket4_away"}],
        [{"from": "ShowRightMenu", "to": "There", "exitTime": 1.0, "duration": 0},
         {"from": "Basket", "to": "There", "exitTime": 1.0, "duration": 0},
         {"from": "HideRightMenu", "to": "Gone", "exitTime": 1.0, "duration": 0}], default="Away")


def spots(name, places):
    """A holder of spot places: each place shows a sore patch, its first child the cream."""
    return obj(name, rect((0, 0), (0, 0)), children=[
        image("Place%d" % i, "Care/sore_patch", pos=p, size=(110, 86), children=[
            image("Spot", "Care/cream_spot", size=(120, 94), color=[1, 1, 1, 0])])
        for i, p in enumerate(places)])


def foam(name, pos, direction):
    return obj(name, rect(pos, (0, 0)), [comp("ParticleSystem", config=dict(
        duration=1.0, rate=14, looping=True, playOnAwake=True, lifetimeMin=0.5, lifetimeMax=0.9,
        speedMin=60, speedMax=130, sizeMin=22, sizeMax=40, sizeEnd=0.5, gravity=160, shape="circle",
        radius=14, directionDeg=direction, maxParticles=30, sprites=["Care/foam"],
        colorOverLife=[{"time": 0, "color": [1, 1, 1, 0.95]}, {"time": 1, "color": [1, 1, 1, 0]}]))],
        active=False)


def sparkles(name, pos):
    return obj(name, rect(pos, (0, 0)), [comp("ParticleSystem", config=dict(
        duration=0.6, rate=0, looping=False, playOnAwake=False, lifetimeMin=0.6, lifetimeMax=1.0,
        speedMin=120, speedMax=260, sizeMin=26, sizeMax=46, sizeEnd=0.2, gravity=0, shape="circle",
        radius=30, maxParticles=24, sprites=["Particles/sparkle", "Particles/star"],
        bursts=[{"time": 0, "count": 16}],
        colorOverLife=[{"time": 0, "color": [1, 0.95, 0.6, 1]}, {"time": 1, "color": [1, 1, 1, 0]}]))],
        active=False)


def tissue_tool(holder, target):
    """The tissue box: dragged, it gives a tissue that glides onto the cheek and wipes it."""
    pic = image("Pic", "Care/tissue", size=(150, 140))
    tissue = obj("Tissue", rect((0, 0), (150, 140)), [
        comp("CanvasGroup", alpha=1, blocksRaycasts=False), comp("Animator", controller="tissueWipe"),
        comp("AnimationEvents")], [pic], active=False)
    clip("tissue_still", 0.5, [curve("Pic", "position", [(0, 0, 0)]), curve("Pic", "rotation", [(0, 0)])],
         loop=True)
    clip("tissue_wipe", 1.4, [
        curve("Pic", "position", [(0, 0, 0), (0.2, -34, 10), (0.4, 30, -8), (0.6, -30, 8), (0.8, 30, -6),
                                  (1.0, -24, 6), (1.2, 18, -4), (1.4, 0, 0)]),
        curve("Pic", "rotation", [(0, 0), (0.2, -12), (0.4, 10), (0.6, -10), (0.8, 10), (1.0, -8),
                                  (1.2, 6), (1.4, 0)])],
        events=[{"time": 1.4, "function": "AnimTissueCleanEnd"}])
    controller("tissueWipe", [], [{"name": "Idle", "clip": "tissue_still"},
                                  {"name": "TissueClean", "clip": "tissue_wipe"}],
               [{"from": "TissueClean", "to": "Idle", "exitTime": 1.0, "duration": 0}], default="Idle")
    return image("TissueBox", "Laundry/rmb_inactive", pos=(0, TISSUE_Y), size=(170, 170), raycast=True,
                 children=[image("Icon", "Care/tissue_box", size=(140, 140)), tissue],
                 extra=[comp("RightMenuItem", bSnapToTarget=True, itemPhaseNo=2, animationName="TissueClean",
                             SnapDistance=1.5, TargetPoint=target, DragImage=tissue, anim=tissue,
                             cg=tissue, ActiveItemHolder=holder)])


def toothbrush_tool(holder, target, baby, foams, teeth, shine):
    """The toothbrush: held near the mouth it scrubs (its scrubbing look, foam) until clean."""
    rest = image("Toothbrush1", "Care/toothbrush", size=(110, 300))
    moving = image("Toothbrush2", "Care/toothbrush_moving", size=(110, 300))
    moving["components"][0]["enabled"] = False
    brush = obj("Brush", rect((0, 0), (110, 300), pivot=(0.5, 0.82)),  # the bristles on the point
                [comp("CanvasGroup", alpha=1, blocksRaycasts=False)], [rest, moving], active=False)
    return image("Toothbrush", "Laundry/rmb_inactive", pos=(0, BRUSH_Y), size=(170, 170), raycast=True,
                 children=[image("Icon", "Care/toothbrush", size=(52, 140), extra=[]), brush],
                 extra=[comp("RightMenuItem", itemPhaseNo=5, animationName="Toothbrush", SnapDistance=1.0,
                             TargetPoint=target, DragImage=brush, cg=brush, ActiveItemHolder=holder,
                             psToothbrush=foams[0], psToothbrush2=foams[1], Toothbrush1=rest,
                             Toothbrush2=moving, babyC=baby, BlackTeeth1=teeth[0], BlackTeeth2=teeth[1],
                             psSparklesTeeth=shine)])


def right_menu(tools):
    holder = obj("ButtonsHolder", rect((0, 0), (200, 760)), children=tools)
    menu = obj("RightMenu", rect((RIGHT_MENU_X + 400, 0), (200, 760), (1, 0.5)),
               [comp("Animator", controller="rightMenu4")], [holder])
    clip("rightmenu4_hidden", 0.5, [curve("", "position", [(0, RIGHT_MENU_X + 400, 0)])], loop=True)
    clip("rightmenu4_show", 0.5, [curve("", "position", [(0, RIGHT_MENU_X + 400, 0), (0.4, RIGHT_MENU_X - 12, 0),
                                                         (0.5, RIGHT_MENU_X, 0)])])
    clip("rightmenu4_shown", 0.5, [curve("", "position", [(0, RIGHT_MENU_X, 0)])], loop=True)
    controller("rightMenu4", [], [{"name": "Hidden", "clip": "rightmenu4_hidden"},
                                  {"name": "ShowRightMenu", "clip": "rightmenu4_show"},
                                  {"name": "Shown", "clip": "rightmenu4_shown"}],
               [{"from": "ShowRightMenu", "to": "Shown", "exitTime": 1.0, "duration": 0}], default="Hidden")
    return menu


def build():
    cam = camera()
    holder = obj("ActiveItemHolder", rect((0, 0), (0, 0)))
    top_limit = obj("TopMovementLimit", rect((0, -150), (0, 0), (0.5, 1)))

    basket_anims()
    basket, point = laundry_basket(BASKET_OUT, "laundryBasket4")
    # the flower shown while the dirty diaper is held rides on the basket, so it leaves with it
    flower = basket_flower(FLOWER_ON_BASKET)
    basket["children"].append(flower)

    diaper_place = obj("DiaperPlace", rect(SLOTS["BabyDiaper"]["pos"], (0, 0)))
    dirty = dirty_piece("DirtyDiaper", 0, "MenuItems/diaper/diaper_3", (220, 140), SLOTS["BabyDiaper"]["pos"],
                        point, holder, flower, top_limit)
    head_spots, body_spots = spots("SpotsHolderHead", SPOTS_HEAD), spots("SpotsHolderBody", SPOTS_BODY)
    cheek = obj("CheekPoint", rect(CHEEK, (0, 0)))
    mouth = obj("MouthPoint", rect(MOUTH, (0, 0)))
    teeth = [image("Crumbs%d" % (k + 1), "Care/crumbs", pos=(MOUTH[0] + dx, MOUTH[1] - 44), size=(64, 42))
             for k, dx in enumerate((-44, 40))]
    foams = [foam("Foam1", (MOUTH[0] - 40, MOUTH[1] - 20), 150), foam("Foam2", (MOUTH[0] + 40, MOUTH[1] - 20), 30)]
    shine = sparkles("psSparklesTeeth", (MOUTH[0], MOUTH[1] + 10))
    rub = obj("RubCream", rect((0, 40), (560, 700)), [invisible_hit_area(), comp(
        "ItemAction", gamePhaseState="RubCream", bDragForAction=True, bEnabled=False)], active=False)
    baby = baby_instance(BABY, scale=BABY_SCALE, children=[
        diaper_place, body_spots, dirty, head_spots, cheek, mouth] + teeth + foams + [shine, rub])
    baby.set(P("BabyDiaper"), "transform", active=False)
    baby.set(P("CleanWithTissue"), "transform", active=True)

    tube = image("CreamTube", "Mosquito/cream_tube", pos=TUBE, size=(140, 240), raycast=True,
                 extra=[comp("ItemAction", enabled=False, gamePhaseState="Cream", bClickForAction=True,
                             bEnabled=False)])

    # the top strip: the controller fills it with the fresh diapers once the dirty one is off
    pref = item_pref()
    menu, btn, parked = catalogue_strip(pref, holder, [diaper_place])
    tools = right_menu([tissue_tool(holder, cheek), toothbrush_tool(holder, mouth, baby, foams, teeth, shine)])

    progress = instance("ProgressBar")
    home = button_home(cam)
    nxt = button_next(cam)
    particles = celebration("care")
    mouth_at, body_at = on_baby(MOUTH), on_baby((0, -130))
    brush_button = obj("TP5FS", rect((RIGHT_MENU_X, BRUSH_Y), (0, 0), (1, 0.5)))  # the menu's, on every screen
    tut = tutorial(
        starts=[on_baby(SLOTS["BabyDiaper"]["pos"]), (FIRST_ITEM_X, STRIP_Y), (RIGHT_MENU_X, TISSUE_Y, (1, 0.5)),
                TUBE, (body_at[0] - 130, body_at[1]), (mouth_at[0] - 50, mouth_at[1])],
        ends=[(BASKET[0], BASKET[1] + 30), on_baby(SLOTS["BabyDiaper"]["pos"]), on_baby(CHEEK), TUBE,
              (body_at[0] + 130, body_at[1] + 40), (mouth_at[0] + 50, mouth_at[1])])
    cam["components"].append(comp(
        "Minigame4", topMenu=menu, animBasket=basket, animRightMenu=tools, progressBar=progress,
        ButtonNext=nxt, ButtonHome=home, imgCream=tube, spriteCream="Care/cream_tube_used", babyC=baby,
        SpotsHolderHead=head_spots, SpotsHolderBody=body_spots, RubCream=rub, psLevelCompleted=particles))
    return [cam, canvas([background("Backgrounds/bg_changing_room"), tube, basket, baby, menu, tools,
                         progress, home, nxt, top_limit, brush_button, pref, btn, parked, holder, particles, tut,
                         block_all(), curtain()])]
