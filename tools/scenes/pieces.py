"""The pieces every scene shares, written once: the curtain, the click blocker, the buttons, the
progress bar, Home and Next, the celebration, the tutorial hand (all prefabs, filled in per
scene with overrides), the pop-ups, the objects that live for the whole run, and their
animations."""
from anim import clip, controller, curve
from kit import (CORAL_DARK, INK, STRETCH, TOP_LEFT, BOTTOM_RIGHT, WHITE, comp, image, instance,
                 invisible_hit_area, obj, on_click, prefab, rect, svg_size, text)

# ---------------------------------------------------------------------------------------------
# Curtain and blocker (every scene reached through a transition)

CURTAIN_OPEN_X = 1850   # each half fully off even a 2340-wide screen
CURTAIN_CLOSED_X = 560  # halves overlap in the middle
CURTAIN_Y = -50         # the valance lines up with the top of the screen


@prefab("Curtain")
def curtain_prefab():
    halves = [
        image("CurtainLeft", "Curtain/curtain_left", pos=(-CURTAIN_CLOSED_X, CURTAIN_Y), raycast=True),
        image("CurtainRight", "Curtain/curtain_right", pos=(CURTAIN_CLOSED_X, CURTAIN_Y), raycast=True),
    ]
    return obj("TransitionImageC", STRETCH,
               [comp("Animator", controller="curtain"), comp("AnimationEvents")], halves)


@prefab("BlockAll")
def block_all_prefab():
    root = obj("BlockAll", STRETCH, [invisible_hit_area(), comp("CanvasGroup", alpha=1, blocksRaycasts=True)])
    root["components"].append(comp("BlockClicks", BlockAll=root))
    return root


def curtain():
    return instance("Curtain")


def block_all():
    """The blocker, on when the scene loads (the scene's start routine lets the child in). A
    scene plays on without it."""
    return instance("BlockAll", optional=True)


# ---------------------------------------------------------------------------------------------
# Buttons


@prefab("ButtonHome")
def button_home_prefab():
    return obj("ButtonHome", rect((100, -100), svg_size("UI/btn_home"), TOP_LEFT),
               [comp("Image", sprite="UI/btn_home"), comp("Button")])


@prefab("ButtonNext")
def button_next_prefab():
    return obj("ButtonNext", rect((-190, 130), (240, 150), BOTTOM_RIGHT),
               [comp("Image", sprite="UI/btn_next"), comp("Button"), comp("Animator", controller="nextButton")])


@prefab("ButtonClose")
def button_close_prefab():
    return obj("ButtonClose", rect((480, 280), svg_size("UI/btn_close")),
               [comp("Image", sprite="UI/btn_close"), comp("Button")])


@prefab("LabelButton")
def label_button_prefab():
    """A pop-up's answer button: the picture carries its meaning (an arrow: go on), the word
    sits under it for the grown-ups."""
    size = (300, 150)
    # high enough in the card that the word keeps clear of the panel's rim
    return obj("LabelButton", rect((0, -135), size), [comp("Image", sprite="UI/btn_next"), comp("Button")], [
        text("Label", "好的", pos=(0, -size[1] / 2 - 30), size=(400, 60), font=40, color=INK, key="ok")])


def clicks(inst, target, method, arg=None):
    """Binds the Button on the root of a button instance."""
    return inst.set(".", "Button", onClick=[on_click(target, method, arg)])


def button_home(target, method="ButtonHomeClicked"):
    return clicks(instance("ButtonHome"), target, method)


def button_next(target, method="ButtonNextClicked"):
    return clicks(instance("ButtonNext"), target, method)


def label_button(name, target, method, key, value, arg=None):
    b = clicks(instance("LabelButton", name), target, method, arg)
    b.set("Label", "Text", text=value)
    b.set("Label", "LocalizationText", key=key)
    return b


# ---------------------------------------------------------------------------------------------
# Progress bar, celebration, tutorial hand


@prefab("ProgressBar")
def progress_bar_prefab():
    frame = image("Frame", "UI/progress_frame", size=(720, 90))
    # the fill is drawn over the frame's groove, filled from the left
    fill = image("Fill", "UI/progress_fill", pos=(-7, 0), size=(626, 50))
    fill["components"][0].update({"imageType": "Filled", "fillAmount": 0})
    return obj("ProgressBar", rect((0, -70), (720, 90), (0.5, 1)),
               [comp("ProgressBar", ProgressBarFill=fill)], [frame, fill])


# Each minigame celebrates in its own colours: (star pop, left cannon, right cannon, rain
# colours, the pictures the bits are drawn with). Colours are RGB 0..1 tints of the white
# particle pictures.
CELEBRATION_THEMES = {
    "default": ((1, 0.86, 0.35), ((0.62, 0.86, 0.98), (0.7, 0.93, 0.8)), ((1, 0.66, 0.76), (0.84, 0.75, 0.98)),
                ((1, 0.88, 0.5), (1, 0.62, 0.72), (0.66, 0.85, 0.96)), ("confetti", "star", "sparkle")),
    # the dressing room: pink, mint and lavender like the clothes
    "dressing": ((1, 0.72, 0.82), ((0.66, 0.92, 0.8), (0.72, 0.86, 1)), ((1, 0.7, 0.8), (0.86, 0.76, 1)),
                 ((1, 0.74, 0.84), (0.7, 0.92, 0.82), (0.85, 0.78, 1)), ("confetti", "star", "sparkle")),
    # the bath: bubbles and drops of sky and aqua
    "bath": ((0.78, 0.94, 1), ((0.66, 0.86, 1), (0.8, 0.97, 1)), ((0.62, 0.92, 0.9), (1, 1, 1)),
             ((0.72, 0.9, 1), (0.8, 0.98, 0.95), (1, 0.8, 0.88)), ("bubble", "dot", "sparkle")),
    # the night nursery: golden stars and soft lavender and blue sparkles
    "night": ((1, 0.9, 0.45), ((1, 0.92, 0.55), (0.86, 0.8, 1)), ((0.8, 0.86, 1), (1, 0.92, 0.6)),
              ((1, 0.93, 0.6), (0.86, 0.82, 1), (0.72, 0.86, 1)), ("star", "sparkle", "dot")),
    # the changing room: peach, mint and sky
    "care": ((1, 0.8, 0.62), ((0.7, 0.93, 0.84), (0.72, 0.86, 1)), ((1, 0.78, 0.66), (1, 0.7, 0.78)),
             ((1, 0.82, 0.66), (0.72, 0.93, 0.84), (0.74, 0.87, 1)), ("confetti", "star", "bubble")),
    # the kitchen: strawberry, banana and apple-green
    "kitchen": ((1, 0.84, 0.4), ((1, 0.56, 0.56), (1, 0.86, 0.45)), ((0.6, 0.9, 0.62), (1, 0.66, 0.6)),
                ((1, 0.6, 0.6), (1, 0.88, 0.5), (0.64, 0.9, 0.66)), ("confetti", "dot", "star")),
    # the breakfast: milk white, cereal gold and berry pink
    "breakfast": ((1, 0.88, 0.5), ((1, 1, 1), (1, 0.86, 0.5)), ((1, 0.66, 0.78), (0.86, 0.76, 1)),
                  ((1, 0.9, 0.6), (1, 1, 1), (1, 0.7, 0.8)), ("dot", "star", "confetti")),
    # the playroom: the toys' bright colours
    "playroom": ((1, 0.85, 0.35), ((1, 0.55, 0.5), (0.55, 0.78, 1)), ((0.5, 0.85, 0.6), (1, 0.85, 0.4)),
                 ((1, 0.58, 0.52), (0.56, 0.8, 1), (1, 0.86, 0.42)), ("confetti", "star", "confetti")),
}


def _rgba(c, a=1):
    return [c[0], c[1], c[2], a]


def celebration_configs(theme):
    """The four emitters' settings for a theme: the star pop from the middle, the two corner
    cannons and the rain from the top."""
    pop, left, right, rain, pics = CELEBRATION_THEMES[theme]
    sprites = ["Particles/" + p for p in pics]
    spin = {"rotationSpeedMin": -300, "rotationSpeedMax": 300}
    cannon = dict(duration=0.6, rate=0, looping=False, lifetimeMin=1.6, lifetimeMax=2.4,
                  speedMin=900, speedMax=1400, sizeMin=34, sizeMax=58, sizeEnd=0.75, gravity=1100,
                  shape="cone", radius=20, coneAngleDeg=28, maxParticles=200, sprites=sprites,
                  bursts=[{"time": 0, "count": 55}, {"time": 0.35, "count": 35}], **spin)
    return {
        ".": dict(duration=0.5, rate=0, looping=False, lifetimeMin=0.9, lifetimeMax=1.4, speedMin=350,
                  speedMax=700, sizeMin=48, sizeMax=80, sizeEnd=0.4, gravity=500, shape="circle", radius=60,
                  maxParticles=60, sprites=["Particles/star", "Particles/sparkle"],
                  bursts=[{"time": 0, "count": 36}],
                  colorOverLife=[{"time": 0, "color": _rgba(pop)}, {"time": 0.6, "color": _rgba(pop)},
                                 {"time": 1, "color": _rgba(pop, 0)}], **spin),
        "CannonLeft": dict(cannon, directionDeg=62, colorOverLife=[
            {"time": 0, "color": _rgba(left[0])}, {"time": 0.6, "color": _rgba(left[1])},
            {"time": 1, "color": _rgba(left[1], 0)}]),
        "CannonRight": dict(cannon, directionDeg=118, colorOverLife=[
            {"time": 0, "color": _rgba(right[0])}, {"time": 0.6, "color": _rgba(right[1])},
            {"time": 1, "color": _rgba(right[1], 0)}]),
        "Rain": dict(duration=2.5, rate=45, looping=False, lifetimeMin=3.0, lifetimeMax=4.2, speedMin=60,
                     speedMax=160, sizeMin=28, sizeMax=44, sizeEnd=0.8, gravity=120, shape="box", boxW=2300,
                     boxH=10, directionDeg=-90, maxParticles=220, sprites=sprites,
                     colorOverLife=[{"time": 0, "color": _rgba(rain[0])}, {"time": 0.5, "color": _rgba(rain[1])},
                                    {"time": 1, "color": _rgba(rain[2], 0)}], **spin),
    }


@prefab("Celebration")
def celebration_prefab():
    """A pop of stars from the middle, confetti cannons in the two bottom corners and a gentle
    rain of confetti from the top; Play on the root plays them all. A scene picks its colours
    with `celebration(theme)`."""
    cfg = celebration_configs("default")

    def burst(name, r):
        return obj(name, r, [comp("ParticleSystem", config=cfg[name])])
    return obj("psLevelCompleted", STRETCH, [comp("ParticleSystem", config=cfg["."])], [
        burst("CannonLeft", rect((90, 60), (0, 0), (0, 0))),
        burst("CannonRight", rect((-90, 60), (0, 0), (1, 0))),
        burst("Rain", rect((0, 40), (0, 0), (0.5, 1))),
    ], active=False)


def celebration(theme):
    """The celebration in the colours of a minigame's room (CELEBRATION_THEMES)."""
    inst = instance("Celebration")
    for sub, config in celebration_configs(theme).items():
        inst.set(sub, "ParticleSystem", config=config)
    return inst


@prefab("TutorialHand")
def tutorial_hand_prefab():
    hand = obj("Hand", rect((0, 0), (200, 240)), [comp("Animator", controller="tutorialHand")], [
        obj("Image", rect((0, 0), (200, 240), pivot=(0.21, 0.908)),
            [comp("Image", sprite="UI/hand", raycastTarget=False)])])
    return obj("TutorialHolder", STRETCH,
               [comp("CanvasGroup", alpha=0, blocksRaycasts=False),
                comp("Animator", controller="tutorialHolder")], [hand])


def tutorial(starts, ends):
    """The tutorial of a minigame: a marker object per start and end point ((x, y) canvas
    units from the middle; (x, y, anchor) from that anchor, e.g. (1, 0.5) for a point of a menu
    on the right edge), the hand, and the Tutorial script that moves the hand between them."""
    def marker(name, p):
        return obj(name, rect(p[:2], (0, 0), *p[2:]))
    s = [marker("TutStart%d" % i, p) for i, p in enumerate(starts)]
    e = [marker("TutEnd%d" % i, p) for i, p in enumerate(ends)]
    holder = instance("TutorialHand")
    markers = obj("TutorialMarkers", STRETCH, children=s + e)
    return obj("Tutorial", STRETCH, [comp("Tutorial", animTutorial=holder.at("Hand"),
                                          animTutorialHolder=holder, tutStartPos=s, tutEndPos=e)],
               [markers, holder])


# ---------------------------------------------------------------------------------------------
# Pop-ups


def popup(name, menu_manager, title_key, title, body_key, body, buttons, extra=(),
          card="UI/panel"):
    """A pop-up panel: full-screen dim, an animated holder with the card (its picture sets the
    size; the header band is its top 130 units). The message pop-up uses the fixed inner names
    the pop-up manager writes into, and no text keys (a keyed label would overwrite the message
    every frame). `menu_manager`: the node whose MenuManager closes it."""
    w, h = (int(v) for v in svg_size(card))
    close = clicks(instance("ButtonClose"), menu_manager, "ClosePopUpMenuEsc", name)
    if (w, h) != (1100, 700):  # the prefab's place fits the usual card
        close["rect"] = rect((w // 2 - 70, h // 2 - 70), svg_size("UI/btn_close"))
    header = obj("HeaderHolder", rect((0, h // 2 - 65), (w - 100, 130)), children=[
        text("TextHeader", title, size=(800, 110), font=60, color=WHITE, key=title_key,
             outline=CORAL_DARK)])
    content = obj("ContentHolder", rect((0, -40), (w - 100, h - 220)), children=[
        obj("TextBG", rect((0, 50), (w - 180, 280)), children=[
            text("TextMessage", body, size=(w - 200, 260), font=50, key=body_key)])] + list(buttons))
    body_obj = image("Body", card, children=[close, header, content], raycast=True)
    holder = obj("AnimationHolder", rect((0, 0), (w, h)), children=[body_obj])
    return obj(name, STRETCH,
               [comp("Image", sprite=None, color=[0.29, 0.23, 0.28, 0.55], raycastTarget=True),
                comp("CanvasGroup", alpha=0), comp("Animator", controller="popup"), comp("Menu")]
               + list(extra),
               [holder], active=False)


def popup_ok(name, menu_manager, title_key, title, body_key, body):
    """A pop-up with one "OK" button that closes it."""
    return popup(name, menu_manager, title_key, title, body_key, body, [
        label_button("ButtonOk", menu_manager, "ClosePopUpMenuEsc", "ok", "好的", arg=name)])


# ---------------------------------------------------------------------------------------------
# What lives for the whole run

SOUND_SLOTS = ["gameplayMusic", "ButtonClick", "ButtonClick2", "PopUpShow", "PopUpHide",
               "ActionCompleted", "MinigameCompleted", "Coins", "MoquitoSmack", "CreamTube",
               "Baby", "DropInWater", "Bubble", "Shower", "BathtubPlug", "Towel", "NoseClean",
               "Teeth", "Blender", "BabyChew", "Liquid", "Cereal", "BabyCry", "Blanket",
               "LightSwitch", "CradleSwing", "ShowItem", "Chimes", "RattleToy", "MixingFood",
               "CurtainClose", "CurtainOpen", "PickUp", "Drop"]
# the loop recipes: they run until they are stopped, and their last sample is not at rest
LOOPING_SLOTS = {"gameplayMusic", "Shower", "Blender"}


def sound_manager():
    children, fields = [], {}
    for slot in SOUND_SLOTS:
        if slot == "Baby":
            # every slot is a direct child of the manager, so muting all sounds reaches these too
            babies = [obj(n, components=[comp("AudioSource", clip="sounds/" + n, volume=0.8, loop=False)])
                      for n in ("Baby1", "Baby2")]
            children += babies
            fields["Baby"] = babies
            continue
        music = slot == "gameplayMusic"
        child = obj(slot, components=[comp("AudioSource", clip="sounds/" + slot,
                                           volume=0.5 if music else 0.8,
                                           loop=slot in LOOPING_SLOTS)])
        children.append(child)
        fields[slot] = child
    return obj("SoundManager", components=[comp("SoundManager", **fields)], children=children)


def shared_objects():
    """What lives for the whole run: the first scene that holds them is the splash scene; a run
    started in another scene from the command line brings them up from the prefab "Shared"."""
    return [
        obj("Constant", components=[comp("Constant", isTest=True)]),
        obj("RewardNode", components=[comp("RewardNode")]),
        obj("GlobalVariables", components=[comp("GlobalVariables")]),
        sound_manager(),
        obj("EscapeButtonManager", components=[comp("EscapeButtonManager")]),
        obj("LevelTransition", components=[comp("LevelTransition")]),
    ]


@prefab("Shared")
def shared_prefab():
    return obj("Shared", children=shared_objects())


# ---------------------------------------------------------------------------------------------
# Animations of the pieces


def make_anims():
    L, R = "CurtainLeft", "CurtainRight"
    c, o = CURTAIN_CLOSED_X, CURTAIN_OPEN_X

    def halves(keys):  # keys: [(t, offset x of the right half)]
        return [curve(L, "position", [(t, -x, CURTAIN_Y) for t, x in keys]),
                curve(R, "position", [(t, x, CURTAIN_Y) for t, x in keys])]

    clip("curtain_hidden", 0.5, halves([(0, o)]), loop=True)
    clip("curtain_closed", 0.5, halves([(0, c)]), loop=True)
    # closes in 1.0 s (the load waits 1.2 s), a soft bump when the halves meet
    clip("curtain_close", 1.0, halves([(0, o), (0.35, c + 520), (0.7, c + 60), (0.85, c - 25),
                                       (1.0, c)]),
         events=[{"time": 0.0, "function": "AnimEventHideSceneAnimStarted"}])
    clip("curtain_open", 0.8, halves([(0, c), (0.12, c - 20), (0.45, c + 480), (0.8, o)]),
         events=[{"time": 0.8, "function": "AnimEventShowSceneAnimFinished"}])
    controller("curtain", [{"name": "bClose", "type": "bool", "default": False}], [
        {"name": "Hidden", "clip": "curtain_hidden"},
        {"name": "DefaultClosed", "clip": "curtain_closed"},
        {"name": "Closing", "clip": "curtain_close"},
        {"name": "Closed", "clip": "curtain_closed"},
        {"name": "Opening", "clip": "curtain_open"},
    ], [
        {"from": "Hidden", "to": "Closing", "conditions": [{"param": "bClose", "mode": "if"}], "duration": 0},
        {"from": "Opening", "to": "Closing", "conditions": [{"param": "bClose", "mode": "if"}], "duration": 0},
        {"from": "Closing", "to": "Closed", "exitTime": 1.0, "duration": 0},
        {"from": "Closed", "to": "Opening", "conditions": [{"param": "bClose", "mode": "ifnot"}], "duration": 0},
        {"from": "DefaultClosed", "to": "Opening", "conditions": [{"param": "bClose", "mode": "ifnot"}],
         "duration": 0},
        {"from": "Opening", "to": "Hidden", "exitTime": 1.0, "duration": 0},
    ], default="Hidden")

    H = "AnimationHolder"
    clip("popup_idle", 0.5, [curve(H, "scale", [(0, 0.6, 0.6)]), curve("", "groupAlpha", [(0, 0)])],
         loop=True)
    clip("popup_open", 0.35, [curve(H, "scale", [(0, 0.6, 0.6), (0.22, 1.06, 1.06), (0.35, 1, 1)]),
                              curve("", "groupAlpha", [(0, 0), (0.15, 1)])],
         events=[{"time": 0.35, "function": "MenuOpened"}])
    clip("popup_shown", 0.5, [curve(H, "scale", [(0, 1, 1)]), curve("", "groupAlpha", [(0, 1)])],
         loop=True)
    clip("popup_close", 0.3, [curve(H, "scale", [(0, 1, 1), (0.1, 1.05, 1.05), (0.3, 0.6, 0.6)]),
                              curve("", "groupAlpha", [(0, 1), (0.1, 1), (0.3, 0)])],
         events=[{"time": 0.3, "function": "MenuClosed"}])
    controller("popup", [{"name": "tOpen", "type": "trigger"}, {"name": "tClose", "type": "trigger"}], [
        {"name": "Idle", "clip": "popup_idle"},
        {"name": "Open", "clip": "popup_open"},
        {"name": "Shown", "clip": "popup_shown"},
        {"name": "Close", "clip": "popup_close"},
    ], [
        {"from": "any", "to": "Open", "conditions": [{"param": "tOpen", "mode": "if"}], "duration": 0},
        {"from": "any", "to": "Close", "conditions": [{"param": "tClose", "mode": "if"}], "duration": 0},
        {"from": "Open", "to": "Shown", "exitTime": 1.0, "duration": 0},
    ], default="Idle")

    clip("slot_shown", 0.5, [curve("", "scale", [(0, 1, 1)]), curve("", "groupAlpha", [(0, 1)])], loop=True)
    clip("slot_hidden", 0.5, [curve("", "scale", [(0, 0.3, 0.3)]), curve("", "groupAlpha", [(0, 0)])],
         loop=True)
    clip("slot_show_new", 0.6, [curve("", "scale", [(0, 0.3, 0.3), (0.35, 1.12, 1.12), (0.48, 0.96, 0.96),
                                                   (0.6, 1, 1)]),
                                curve("", "groupAlpha", [(0, 0), (0.2, 1)])])
    controller("slot", [], [
        {"name": "Shown", "clip": "slot_shown"},
        {"name": "defHidden", "clip": "slot_hidden"},
        {"name": "showNew", "clip": "slot_show_new"},
    ], [{"from": "showNew", "to": "Shown", "exitTime": 1.0, "duration": 0}], default="Shown")

    # the hand: the code moves the hand object, the clips only touch its picture
    P = "Image"
    clip("hand_default", 0.5, [curve(P, "sprite", [(0, "UI/hand")]), curve(P, "scale", [(0, 1, 1)])], loop=True)
    clip("hand_down", 0.2, [curve(P, "sprite", [(0, "UI/hand"), (0.1, "UI/hand_pressed")]),
                            curve(P, "scale", [(0, 1, 1), (0.1, 0.92, 0.92), (0.2, 0.92, 0.92)])])
    clip("hand_tap", 0.5, [curve(P, "sprite", [(0, "UI/hand"), (0.15, "UI/hand_pressed"), (0.35, "UI/hand")]),
                           curve(P, "scale", [(0, 1, 1), (0.15, 0.9, 0.9), (0.35, 1, 1), (0.5, 1, 1)])],
         loop=True)
    controller("tutorialHand", [], [
        {"name": "default", "clip": "hand_default"},
        {"name": "pointerDown", "clip": "hand_down"},
        {"name": "pointerTap", "clip": "hand_tap"},
    ], [], default="default")
    clip("tut_hidden", 0.5, [curve("", "groupAlpha", [(0, 0)])], loop=True)
    clip("tut_show", 0.25, [curve("", "groupAlpha", [(0, 0), (0.25, 1)])])
    clip("tut_hide", 0.25, [curve("", "groupAlpha", [(0, 1), (0.25, 0)])])
    controller("tutorialHolder", [], [
        {"name": "Hidden", "clip": "tut_hidden"},
        {"name": "ShowTutorial", "clip": "tut_show"},
        {"name": "HideTutorial", "clip": "tut_hide"},
    ], [], default="Hidden")

    # gentle pulse of the big play button and the next button
    clip("pulse", 1.6, [curve("", "scale", [(0, 1, 1), (0.8, 1.07, 1.07), (1.6, 1, 1)])], loop=True)
    controller("pulse", [], [{"name": "Pulse", "clip": "pulse"}], [])
    # Next, when it shows: pops up from small with a little bounce (it can be tapped at once),
    # then pulses
    clip("next_arrive", 0.55, [curve("", "scale", [(0, 0.2, 0.2), (0.22, 1.16, 1.16), (0.34, 0.92, 0.92),
                                                    (0.45, 1.04, 1.04), (0.55, 1, 1)]),
                               curve("", "rotation", [(0, -12), (0.22, 5), (0.34, -2), (0.55, 0)])])
    controller("nextButton", [], [{"name": "Arrive", "clip": "next_arrive"}, {"name": "Pulse", "clip": "pulse"}],
               [{"from": "Arrive", "to": "Pulse", "exitTime": 1.0, "duration": 0}], default="Arrive")
