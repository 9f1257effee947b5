"""Minigame 2: the bath. A tiled bathroom: the baby sits in the empty tub; the shower hangs on
its hose left of the tub with the red tap under it; the soap, the shampoo bottle and the folded
towel wait on the right; the plug hangs over the tub's rim on its chain; the strip of bath toys
comes down from the top once the tub is full. The water rises and drains with its Animator
("bathWater"), the shower moves over the baby and runs with its Animator ("shower"); the soap
and the shampoo leave bubbles that the shower washes away, three drop emitters make the baby
wet until the towel dries it."""
from anim import clip, controller, curve
from baby import baby_instance
from kit import background, camera, canvas, comp, image, instance, invisible_hit_area, obj, rect
from night import item_pref, strip_item, top_strip, STRIP_Y
from pieces import block_all, button_home, button_next, curtain, tutorial, celebration

NAME = "Minigame 2"

BABY = (0, -40)
BABY_SCALE = 0.6
HEAD = (0, 62)          # the baby's head on the canvas
TUB = (0, -250)
WATER_UP, WATER_DOWN = -215, -330   # the water's middle, full and empty (hidden by the front)
SHOWER = (-565, 110)    # the shower's rest, left of the tub and below the strip
SHOWER_WASH = (-100, 125)  # over the baby's head, below the strip
SHOWER_FILL = (-300, 95)   # over the tub's left end, clear of the baby: it fills the tub from there
HOSE_AT = (20, 50)      # the hose's collar on the shower picture, from its middle
HOSE_LEN = 200          # the hose picture's length
TAP_OUTLET = (25, -45)  # where the hose goes into the tap, from the tap's middle
TAP = (-600, -80)
SHELF_X = 560  # the shelf and the towel's right edge well inside a 4:3 screen
SOAP, SHAMPOO, TOWEL = (SHELF_X, -95), (SHELF_X, 110), (SHELF_X, -245)  # the shampoo under the strip
PLUG = (-390, -190)
SHAMPOO_SPOT = (150, 105)  # low enough that the bottle, upright or tipped, stays under the strip
HEAD_MIDDLE = (0, 75)   # the middle of the baby's head as drawn (hair to chin, ear to ear)
TOYS = [("Duck", "Toys/toy_duck"), ("Ball", "Toys/toy_ball"), ("Boat", "Toys/toy_rocket"),
        ("Teddy", "Toys/toy_teddy"), ("Car", "Toys/toy_car")]
ITEM_X = {name: -255 + 170 * i for i, (name, _) in enumerate(TOYS)}
TOY_IN_WATER = (220, 40)  # the given toy's place, in the water's own units


def bubble_pref():
    """The soap and shampoo bubble: pops in, wobbles, and fades at "tHide"."""
    b = image("Bubble", "Bath/bubble", size=(70, 70), active=False,
              extra=[comp("Animator", controller="bubble")])
    clip("bubble_in", 0.3, [curve("", "scale", [(0, 0.2, 0.2), (0.2, 1.15, 1.15), (0.3, 1, 1)])])
    clip("bubble_idle", 1.2, [curve("", "scale", [(0, 1, 1), (0.6, 1.06, 0.95), (1.2, 1, 1)])], loop=True)
    clip("bubble_hide", 0.6, [curve("", "scale", [(0, 1, 1), (0.6, 1.4, 1.4)]),
                              curve("", "alpha", [(0, 1), (0.6, 0)])])
    controller("bubble", [{"name": "tHide", "type": "trigger"}],
               [{"name": "In", "clip": "bubble_in"}, {"name": "Idle", "clip": "bubble_idle"},
                {"name": "Hide", "clip": "bubble_hide"}],
               [{"from": "In", "to": "Idle", "exitTime": 1.0, "duration": 0},
                {"from": "any", "to": "Hide", "conditions": [{"param": "tHide", "mode": "if"}], "duration": 0}],
               default="In")
    return b


def tool(name, tool_type, no, pos, pic, size, controller_name, children=(), hit=(170, 170), **fields):
    """A bath tool: a hit area with the CleaningTool, its "TestPoint", and the animated child
    "Anim" (reactions, their events relayed to the tool) holding the picture."""
    anim = obj("Anim", rect((0, 0), (0, 0)), [comp("Animator", controller=controller_name),
                                               comp("AnimationEvents")],
               [image("Pic", pic, size=size)] + list(children))
    test = obj("TestPoint", rect(fields.pop("test", (0, 0)), (0, 0)))
    root = obj(name, rect(pos, hit), [invisible_hit_area(), comp(
        "CleaningTool", toolType=tool_type, ToolNo=no, AnimationChild=anim, **fields)], [anim, test])
    return root, anim


def tool_anims():
    # soap and towel: one rub down and up; the relay counts it at the end
    clip("tool_idle", 0.5, [curve("", "position", [(0, 0, 0)])], loop=True)
    clip("tool_rub", 0.4, [curve("", "position", [(0, 0, 0), (0.2, 0, -40), (0.4, 0, 0)]),
                           curve("", "rotation", [(0, 0), (0.2, -12), (0.4, 0)])],
         events=[{"time": 0.4, "function": "CleaningAnimationFinished"}])
    controller("rubTool", [{"name": "tUpDownClean", "type": "trigger"}],
               [{"name": "Idle", "clip": "tool_idle"}, {"name": "Rub", "clip": "tool_rub"}],
               [{"from": "Idle", "to": "Rub", "conditions": [{"param": "tUpDownClean", "mode": "if"}], "duration": 0},
                {"from": "Rub", "to": "Idle", "exitTime": 1.0, "duration": 0}], default="Idle")
    # shampoo: the bottle lands on its spot (0.5 s), tips over the head, pours, rights itself
    clip("shampoo_pour", 1.8, [curve("", "rotation", [(0, 0), (0.5, 0), (0.8, 140), (1.4, 140), (1.7, 0)])],
         events=[{"time": 0.9, "function": "ShampooBottleDrop"},
                 {"time": 1.8, "function": "ShampooBottleMoveBack"}])
    controller("shampooTool", [{"name": "tShampooBottle", "type": "trigger"}],
               [{"name": "Idle", "clip": "tool_idle"}, {"name": "Pour", "clip": "shampoo_pour"}],
               [{"from": "Idle", "to": "Pour", "conditions": [{"param": "tShampooBottle", "mode": "if"}],
                 "duration": 0},
                {"from": "Pour", "to": "Idle", "exitTime": 1.0, "duration": 0}], default="Idle")
    # the plug comes out of the drain on its chain
    clip("plug_pull", 0.7, [curve("", "position", [(0, 0, 0), (0.4, 0, 120), (0.7, 0, 90)]),
                            curve("", "rotation", [(0, 0), (0.4, 15), (0.7, 0)])],
         events=[{"time": 0.7, "function": "BathTubgPlugMoveBack"}])
    controller("plugTool", [{"name": "tPlug", "type": "trigger"}],
               [{"name": "Idle", "clip": "tool_idle"}, {"name": "Pull", "clip": "plug_pull"}],
               [{"from": "Idle", "to": "Pull", "conditions": [{"param": "tPlug", "mode": "if"}], "duration": 0},
                {"from": "Pull", "to": "Idle", "exitTime": 1.0, "duration": 0}], default="Idle")


def drops(name, pos, rate, active=False):
    return obj(name, rect(pos, (0, 0)), [comp("ParticleSystem", config=dict(
        duration=1.0, rate=rate, looping=True, playOnAwake=True, lifetimeMin=0.6, lifetimeMax=1.0, speedMin=40, speedMax=120,
        sizeMin=26, sizeMax=40, sizeEnd=0.8, gravity=700, shape="circle", radius=110, directionDeg=-90,
        maxParticles=40, sprites=["Bath/drop"],
        colorOverLife=[{"time": 0, "color": [1, 1, 1, 0.9]}, {"time": 1, "color": [1, 1, 1, 0]}]))],
        active=active)


def hose_keys(keys):
    """The hose's rotation and scale keys that keep it running from the shower head to the tap
    while the shower moves through the position keys `keys` [(t, x, y)]."""
    import math
    tap = (TAP[0] + TAP_OUTLET[0], TAP[1] + TAP_OUTLET[1])
    rot, scale = [], []
    for t, x, y in keys:
        vx, vy = tap[0] - (x + HOSE_AT[0]), tap[1] - (y + HOSE_AT[1])
        rot.append((t, round(math.degrees(math.atan2(vy, vx)), 2)))
        scale.append((t, round(math.hypot(vx, vy) / HOSE_LEN, 3), 1))
    return [curve("Hose", "rotation", rot), curve("Hose", "scale", scale)]


def shower():
    head = image("Head", "Bath/shower")
    # the water leaves the head's nozzles and ends at the tub's rim (never running down its front)
    stream = image("Stream", "Bath/stream", pos=(-20, -160), size=(130, 300), color=[1, 1, 1, 0])
    # the hose hangs from the head's collar down to the tap, under the head
    hose = image("Hose", "Bath/shower_hose", pos=HOSE_AT, size=(HOSE_LEN, 40))
    hose["rect"]["pivot"] = [0, 0.5]
    root = obj("Shower", rect(SHOWER, (260, 200)), [comp("Animator", controller="shower")], [hose, stream, head])
    rest, wash, fill = list(SHOWER), list(SHOWER_WASH), list(SHOWER_FILL)
    half = ((rest[0] + fill[0]) / 2, (rest[1] + fill[1]) / 2)

    def moving(keys):
        return [curve("", "position", keys)] + hose_keys(keys)

    clip("shower_idle", 0.5, moving([(0, *rest)]) + [curve("Stream", "alpha", [(0, 0)])], loop=True)
    # the shower swings over the tub's end, runs, and goes back to its hook
    clip("shower_fill", 3.9, moving([(0, *rest), (0.15, *half), (0.3, *fill), (3.5, *fill), (3.7, *half),
                                     (3.9, *rest)]) + [
        curve("Stream", "alpha", [(0, 0), (0.3, 0), (0.45, 1), (3.35, 1), (3.5, 0)])])
    clip("shower_wash_start", 0.6, moving([(0, *rest), (0.3, (rest[0] + wash[0]) / 2, (rest[1] + wash[1]) / 2),
                                           (0.6, *wash)]) + [curve("Stream", "alpha", [(0, 0), (0.6, 1)])])
    clip("shower_washing", 0.6, moving([(0, *wash), (0.3, wash[0] + 120, wash[1]), (0.6, *wash)]) + [
        curve("Stream", "alpha", [(0, 1)])], loop=True)
    clip("shower_wash_end", 0.6, moving([(0, *wash), (0.3, (rest[0] + wash[0]) / 2, (rest[1] + wash[1]) / 2),
                                         (0.6, *rest)]) + [curve("Stream", "alpha", [(0, 1), (0.3, 0)])])
    controller("shower", [], [{"name": "Idle", "clip": "shower_idle"}, {"name": "FillWater", "clip": "shower_fill"},
                              {"name": "WashBabyStart", "clip": "shower_wash_start"},
                              {"name": "Washing", "clip": "shower_washing"},
                              {"name": "WashBabyEnd", "clip": "shower_wash_end"}],
               [{"from": "FillWater", "to": "Idle", "exitTime": 1.0, "duration": 0},
                {"from": "WashBabyStart", "to": "Washing", "exitTime": 1.0, "duration": 0},
                {"from": "WashBabyEnd", "to": "Idle", "exitTime": 1.0, "duration": 0}], default="Idle")
    return root


def bath_water(toy_place):
    floating = [obj("Float" + n, rect(p, (110, 110)), [comp("FloatInWater", a=4, f=2.2)],
                    [image("Pic", s, size=(110, 110))]) for n, s, p in
                (("Duck", "Toys/toy_duck", (-260, 50)), ("Ball", "Toys/toy_ball", (330, 45)))]
    water = obj("BathWater", rect((0, WATER_DOWN), (820, 220)), [comp("Animator", controller="bathWater")],
                [image("Water", "Bath/water", size=(820, 220))] + floating + [toy_place], active=False)
    clip("water_rise", 3.8, [curve("", "position", [(0, 0, WATER_DOWN), (3.8, 0, WATER_UP)]),
                             curve("Water", "alpha", [(0, 0), (0.4, 1)])])
    clip("water_full", 0.5, [curve("", "position", [(0, 0, WATER_UP)]), curve("Water", "alpha", [(0, 1)])],
         loop=True)
    clip("water_empty", 2.8, [curve("", "position", [(0, 0, WATER_UP), (2.8, 0, WATER_DOWN)]),
                              curve("Water", "alpha", [(0, 1), (1.2, 1), (2.4, 0)])])
    clip("water_gone", 0.5, [curve("", "position", [(0, 0, WATER_DOWN)]), curve("Water", "alpha", [(0, 0)])],
         loop=True)
    controller("bathWater", [], [{"name": "Rise", "clip": "water_rise"}, {"name": "Full", "clip": "water_full"},
                                 {"name": "Empty", "clip": "water_empty"}, {"name": "Gone", "clip": "water_gone"}],
               [{"from": "Rise", "to": "Full", "exitTime": 1.0, "duration": 0},
                {"from": "Empty", "to": "Gone", "exitTime": 1.0, "duration": 0}], default="Rise")
    return water


def build():
    cam = camera()
    holders = comp("BubblesListHolder")
    bubble = bubble_pref()
    tool_anims()
    holder = obj("ActiveItemHolder", rect((0, 0), (0, 0)))
    pref = item_pref()
    toy_place = obj("ToyPlace", rect(TOY_IN_WATER, (0, 0)), [comp("FloatInWater", a=4, f=1.8)])

    baby = baby_instance(BABY, scale=BABY_SCALE, baby_set=1)
    # the shapes the tools look for, one layer per tool (soap 1, shampoo 2, plug 3, towel 4)
    shapes = obj("BabyShapes", rect((0, 0), (0, 0)), children=[
        obj("SoapArea", rect((0, -90), (0, 0)), [comp("Collider2D", shape="box", size=[300, 200],
                                                      layer="Tool1Interact")]),
        # the bottle lands on its spot; it is let go anywhere on the head (or on the spot)
        obj("ShampooSpot", rect(SHAMPOO_SPOT, (0, 0)), [
            comp("Collider2D", shape="circle", radius=80, layer="Tool2Interact"),
            comp("Collider2D", shape="circle", radius=125, layer="Tool2Interact",
                 offset=[HEAD_MIDDLE[0] - SHAMPOO_SPOT[0], HEAD_MIDDLE[1] - SHAMPOO_SPOT[1]])]),
        obj("PlugHole", rect(PLUG, (0, 0)), [comp("Collider2D", shape="circle", radius=90,
                                                  layer="Tool3Interact")]),
        obj("TowelArea", rect((0, -20), (0, 0)), [comp("Collider2D", shape="box", size=[380, 330],
                                                       layer="Tool4Interact")])])
    # the shampoo's drop on the head; rubbing there makes the shampoo bubbles
    drop_pic = image("Pic", "Bath/shampoo_drop", pos=(0, 0))
    head_rub = obj("HeadRub", rect((0, 0), (320, 240)), [invisible_hit_area(), comp(
        "ItemAction", gamePhaseState="ShampooHead", bDragForAction=True, BubblesPref=bubble,
        ShampoDrop=drop_pic)])
    shampoo_drop = obj("ShampooDrop", rect((HEAD[0], HEAD[1] + 70), (0, 0)),
                       [comp("Animator", controller="shampooDrop")], [drop_pic, head_rub], active=False)
    clip("shampoo_drop", 0.5, [curve("Pic", "position", [(0, 60, 160), (0.5, 0, 0)]),
                               curve("Pic", "scale", [(0, 0.4, 0.4), (0.5, 1, 1)])])
    controller("shampooDrop", [], [{"name": "ShampooDrop", "clip": "shampoo_drop"}], [], default="ShampooDrop")

    soap, _ = tool("Soap", "soap", 1, SOAP, "Bath/soap", (170, 120), "rubTool", BubblesPref=bubble)
    cap = image("Cap", "Bath/shampoo_cap", pos=(0, 88))
    shampoo, _ = tool("Shampoo", "shampoo", 2, SHAMPOO, "Bath/shampoo", (130, 230), "shampooTool",
                      children=[cap], hit=(150, 240), ShampooCover=cap, ShampooDrop=shampoo_drop)
    plug, _ = tool("Plug", "bathtub_plug", 3, PLUG, "Bath/plug", (130, 200), "plugTool", hit=(170, 220),
                   test=(0, -40))
    # the towel: folded on the shelf (the Anim's picture), open in the hand (TowelImage)
    towel_open = image("TowelImage", "Bath/towel", size=(230, 190))
    towel_open["components"][0]["enabled"] = False
    towel, towel_anim = tool("Towel", "towel", 4, TOWEL, "Bath/towel_folded", (220, 130), "rubTool",
                             hit=(230, 160), TowelImage=towel_open)
    # the folded towel is the Anim's own picture: its parent carries it
    towel_anim["components"].insert(0, comp("Image", sprite="Bath/towel_folded", raycastTarget=False))
    towel_anim["children"] = [towel_open]
    towel_anim["rect"]["size"] = [220, 130]

    tap = image("ShowerTap", "Bath/tap", pos=TAP, raycast=True,
                extra=[comp("ItemAction", gamePhaseState="ShowerTap", bClickForAction=True)])
    room_shower = shower()
    water = bath_water(toy_place)
    wet = [drops("psBabyWet1", (HEAD[0], HEAD[1] + 40), 10), drops("psBabyWet2", (0, -80), 12),
           drops("psBabyWet3", (0, -150), 8)]

    items = [strip_item(name, sprite, pref, holder, [toy_place], DisposeItemDistance=2.6)
             for name, sprite in TOYS]
    menu = top_strip(items)
    progress = instance("ProgressBar")
    home = button_home(cam)
    nxt = button_next(cam)
    particles = celebration("bath")
    head = (HEAD[0], HEAD[1] + 40)
    tut = tutorial(
        starts=[TAP, (ITEM_X["Duck"], STRIP_Y), (SOAP[0] - 380, -90), SHAMPOO, (head[0] - 100, head[1]),
                TAP, TAP, PLUG, (TOWEL[0] - 420, -40)],
        ends=[TAP, (TOY_IN_WATER[0], WATER_UP + TOY_IN_WATER[1]), (SOAP[0] - 620, -90), SHAMPOO_SPOT,
              (head[0] + 100, head[1]), TAP, TAP, (PLUG[0], PLUG[1] + 200), (TOWEL[0] - 780, -40)])
    cam["components"] += [comp(
        "Minigame2", topMenu=menu, progressBar=progress, ButtonNext=nxt, ButtonHome=home,
        animShower=room_shower, animBathWater=water, psBabyWet1=wet[0], psBabyWet2=wet[1], psBabyWet3=wet[2],
        ShampoHeadHolder=shampoo_drop, babyC=baby, psLevelCompleted=particles), holders]
    top_limit = obj("TopMovementLimit", rect((0, -110), (0, 0), (0.5, 1)))
    first_strokes = [obj("TP2FS", rect(SOAP, (0, 0))), obj("TP8FS", rect(TOWEL, (0, 0)))]
    back = image("TubBack", "Bath/tub_back", pos=(TUB[0], TUB[1] + 60))
    front = image("TubFront", "Bath/tub_front", pos=(TUB[0], TUB[1] - 90))
    return [cam, canvas([background("Backgrounds/bg_bathroom"), back, baby, shapes, water, front,
                         shampoo_drop] + wet + [room_shower, tap, plug, soap, shampoo, towel, bubble,
                                                menu, progress, home, nxt, top_limit, pref, holder]
                        + first_strokes + [particles, tut, block_all(), curtain()])]
