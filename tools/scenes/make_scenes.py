#!/usr/bin/env python3
"""Writes the game's scenes, prefabs and animations (assets/scenes, assets/prefabs, assets/anims).

One generator keeps the shared pieces identical everywhere: the Baby prefab, the curtain, the
click blocker, the buttons. Canvas units: 1080 high, 1440..2340 wide, y up, 108 per world unit.
Run from anywhere: python3 tools/scenes/make_scenes.py [--only-existing]
(--only-existing leaves out script components whose class is not in the source tree yet; for
looking at scenes while scripts are still being written, never for the committed files).
"""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
ART = os.path.join(ASSETS, "art")

INK = "#4A3B47"
WHITE = "#FFFFFF"
CREAM = "#FFF6E5"
CORAL_DARK = "#C75B52"

ONLY_EXISTING = "--only-existing" in sys.argv
ENGINE_TYPES = {"Camera", "Canvas", "CanvasGroup", "Image", "Text", "Button", "PressBinding",
                "ScrollRect", "HorizontalLayoutGroup", "Animator", "AudioSource",
                "ParticleSystem", "Collider2D"}


def registered_classes():
    found = set()
    for d in ("app", "baby", "audio", "platform", "popups", "guidance", "dragdrop", "minigames",
              "menus"):
        p = os.path.join(ROOT, d)
        if not os.path.isdir(p):
            continue
        for f in os.listdir(p):
            if f.endswith(".cpp"):
                with open(os.path.join(p, f), encoding="utf-8") as fh:
                    found.update(re.findall(r"RT_REGISTER\((\w+)\)", fh.read()))
    return found


REGISTERED = registered_classes()
DROPPED = set()


def comp(type_, **fields):
    c = {"type": type_}
    c.update({k: v for k, v in fields.items() if v is not None})
    return c


def keep(components):
    if not ONLY_EXISTING:
        return components
    out = []
    for c in components:
        if c["type"] in ENGINE_TYPES or c["type"] in REGISTERED:
            out.append(c)
        else:
            DROPPED.add(c["type"])
    return out


def svg_size(sprite):
    """Size in canvas units of a picture 'Sheet/name' (the SVG's plain width/height)."""
    sheet, name = sprite.rsplit("/", 1)
    path = os.path.join(ART, sheet, name + ".svg")
    with open(path, encoding="utf-8") as fh:
        head = fh.read(600)
    w = float(re.search(r'width="([0-9.]+)"', head).group(1))
    h = float(re.search(r'height="([0-9.]+)"', head).group(1))
    return [w, h]


def obj(name, rect=None, components=(), children=(), active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    if rect is not None:
        o["rect"] = rect
    comps = keep(list(components))
    if comps:
        o["components"] = comps
    if children:
        o["children"] = list(children)
    o.update(extra)
    return o


def rect(pos=(0, 0), size=(0, 0), anchor=(0.5, 0.5), pivot=None):
    r = {"anchor": list(anchor), "pos": list(pos), "size": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def image(name, sprite, pos=(0, 0), size=None, anchor=(0.5, 0.5), children=(), active=True,
          raycast=False, color=None, extra=(), **kw):
    size = size or svg_size(sprite)
    fields = {"sprite": sprite, "raycastTarget": raycast}
    if color:
        fields["color"] = color
    return obj(name, rect(pos, size, anchor), [comp("Image", **fields)] + list(extra),
               children, active, **kw)


def text(name, value, pos=(0, 0), size=(800, 80), font=48, color=INK, key=None, anchor=(0.5, 0.5),
         align="MiddleCenter", outline=None, active=True):
    fields = {"text": value, "fontSize": font, "color": color, "alignment": align}
    if outline:
        fields["outlineColor"] = outline
        fields["outlineWidth"] = 4
    comps = [comp("Text", **fields)]
    if key:
        comps.append(comp("LocalizationText", key=key))
    return obj(name, rect(pos, size, anchor), comps, active=active)


def button(name, sprite, target, method, pos, anchor=(0.5, 0.5), arg=None, size=None,
           children=(), extra=(), active=True):
    bind = {"target": target, "method": method}
    if arg is not None:
        bind["arg"] = arg
    size = size or svg_size(sprite)
    return obj(name, rect(pos, size, anchor),
               [comp("Image", sprite=sprite), comp("Button", onClick=[bind])] + list(extra),
               children, active)


def camera(*scripts):
    return {"name": "Main Camera", "position": [0, 0, -10],
            "components": keep([comp("Camera")] + list(scripts))}


def canvas(children, scripts=(), name="Canvas", order=0):
    return obj(name, {"size": [1920, 1080]},
               [comp("Canvas", sortingOrder=order)] + list(scripts), children)


def background(sprite):
    return image("Background", sprite, size=svg_size(sprite))


# ---------------------------------------------------------------------------------------------
# Curtain and blocker (every scene reached through a transition)

CURTAIN_OPEN_X = 1850   # each half fully off even a 2340-wide screen
CURTAIN_CLOSED_X = 560  # halves overlap in the middle
CURTAIN_Y = -50         # the valance lines up with the top of the screen


def curtain():
    halves = [
        image("CurtainLeft", "Curtain/curtain_left", pos=(-CURTAIN_CLOSED_X, CURTAIN_Y), raycast=True),
        image("CurtainRight", "Curtain/curtain_right", pos=(CURTAIN_CLOSED_X, CURTAIN_Y), raycast=True),
    ]
    return obj("TransitionImageC", {"stretch": True},
               [comp("Animator", controller="curtain"), comp("AnimationEvents")], halves)


def block_all(on_at_load=True):
    return obj("BlockAll", {"stretch": True},
               [comp("Image", sprite=None, color=[1, 1, 1, 0], raycastTarget=True),
                comp("CanvasGroup", alpha=1, blocksRaycasts=on_at_load),
                comp("BlockClicks", BlockAll="Canvas/BlockAll")])


# ---------------------------------------------------------------------------------------------
# The baby prefab (layout from assets/art/Baby/Baby1/layout.json)

with open(os.path.join(ART, "Baby", "Baby1", "layout.json"), encoding="utf-8") as fh:
    LAYOUT = json.load(fh)["slots"]

SET_ORDER = ["head", "body", "eyeball", "eyebrow", "eyelid3", "eyelid4", "eyelid1", "eyelid2",
             "eyewhite", "cheeks", "mouth_idle1", "mouth_eat2", "mouth_idle3", "mouth_eat4",
             "mouth_cry1", "mouth_eat6", "mouth_cry0", "mouth_cry2", "nose", "diaper", "clothes",
             "bib"]
MOUTHS = {  # object name -> picture (the sprite set entry SetBabyAtlas gives it)
    "IdleMouth1": "mouth_idle1", "IdleMouth3": "mouth_idle3", "CryMouth0": "mouth_cry0",
    "CryMouth1": "mouth_cry1", "CryMouth2": "mouth_cry2", "EatMouth1": "mouth_idle1",
    "EatMouth2": "mouth_eat2", "EatMouth4": "mouth_eat4", "EatMouth6": "mouth_eat6",
    "MouthBT1": "mouth_eat4", "MouthBT2": "mouth_eat2",
}
LIDS = {1: "eyelid1", 2: "eyelid2", 3: "eyelid3", 4: "eyelid4"}
BODY_ORIGIN = (0, -380)  # breathing scales around the baby's bottom
HEAD_ORIGIN = (0, -30)   # the head tilts around the neck

BODY = "BodyHolder"
HEAD = BODY + "/HeadHolder"
MOUTH = HEAD + "/Mouth"
EYE_PATHS = {"Left": HEAD + "/EyeLeft/Eye_Left/EyeWhite", "Right": HEAD + "/EyeRight/Eye_Rigth/EyeWhite"}

# Tears: two drops per eye, children of the head holder (so they tilt with the head), hidden
# until a crying clip shows them. Positions are baby space (canvas units, y up, baby centre);
# a drop swells at the outer lower corner of the eye and rolls down and out over the cheek.
TEAR_SPRITE = "Baby/Common/tear"
TEAR_SIZE = (34, 48)
TEARS = {  # object name -> (side, which drop of that side: 0 or 1)
    "TearLeft": ("Left", 0), "TearLeft2": ("Left", 1),
    "TearRight": ("Right", 0), "TearRight2": ("Right", 1),
}
TEAR_FROM, TEAR_TO = (84, 106), (97, 40)            # |x|, y of the right eye's drop
TEAR_LOUD_FROM, TEAR_LOUD_TO = (92, 112), (108, 32)  # loud cry: further out, further down


def rel(slot, origin):
    x, y = LAYOUT[slot]["pos"]
    return (x - origin[0], y - origin[1])


def tear_pos(side, xy):
    """A tear's spot under the HeadHolder for a baby-space (|x|, y)."""
    x, y = xy
    return (-x if side == "Left" else x) - HEAD_ORIGIN[0], y - HEAD_ORIGIN[1]


def bsprite(n, part):
    return "Baby/Baby%d/%s" % (n, part)


def baby_prefab(n=1):
    def part(name, slot, pic, origin, active=True, children=(), sheet=None, scale=None):
        size = LAYOUT[slot]["size"]
        spr = sheet or bsprite(n, pic)
        # body, head and dress catch the pointer, so a tap anywhere on the baby reaches a
        # button on the baby's root (the selection scene's babies)
        o = image(name, spr, pos=rel(slot, origin), size=size, active=active, children=children,
                  raycast=name in ("Body", "Head", "BabyClothes", "BabyDiaper", "Bib"))
        if scale:
            o["scale"] = scale
        return o

    def eye(side):
        lids = [image("EyeLidl%s%d" % (side, k), bsprite(n, LIDS[k]), size=(80, 90), active=False)
                for k in (1, 2, 3, 4)]
        holder = obj("EyeBallHolder", rect((0, 0), (0, 0)), children=[
            image("EyeBall", bsprite(n, "eyeball"), size=(40, 40))])
        white = image("EyeWhite", bsprite(n, "eyewhite"), size=(80, 90), children=[holder] + lids)
        inner = obj("Eye_Left" if side == "Left" else "Eye_Rigth", rect((0, 0), (80, 90)),
                    children=[white])
        if side == "Left":
            inner["scale"] = [-1, 1]  # the eye art is drawn for the right eye
        return obj("Eye" + side, rect(rel("Eye" + side, HEAD_ORIGIN), (80, 90)), children=[inner])

    mouths = [image(m, bsprite(n, pic), size=LAYOUT["Mouth"]["size"], active=(m == "IdleMouth1"))
              for m, pic in MOUTHS.items()]
    head_children = [
        part("Head", "Head", "head", HEAD_ORIGIN),
        part("RedSpots1", "RedSpots1", None, HEAD_ORIGIN, False, sheet="Baby/Common/red_spot"),
        part("RedSpots2", "RedSpots2", None, HEAD_ORIGIN, False, sheet="Baby/Common/red_spot"),
        part("EyebrowLeft", "EyebrowLeft", "eyebrow", HEAD_ORIGIN, scale=[-1, 1]),
        part("EyebrowRight", "EyebrowRight", "eyebrow", HEAD_ORIGIN),
        eye("Left"), eye("Right"),
        part("Nose", "Nose", "nose", HEAD_ORIGIN),
        obj("Mouth", rect(rel("Mouth", HEAD_ORIGIN), LAYOUT["Mouth"]["size"]), children=mouths),
        part("CleanNose", "CleanNose", None, HEAD_ORIGIN, False, sheet="Baby/Common/runny_nose"),
        part("CleanWithTissue", "CleanWithTissue", None, HEAD_ORIGIN, False,
             sheet="Baby/Common/food_spot"),
    ] + [image(name, TEAR_SPRITE, pos=tear_pos(side, TEAR_FROM), size=TEAR_SIZE, active=False)
         for name, (side, _) in TEARS.items()]
    head_pos = (HEAD_ORIGIN[0] - BODY_ORIGIN[0], HEAD_ORIGIN[1] - BODY_ORIGIN[1])
    diaper_pos = LAYOUT["BabyDiaper"]["pos"]
    clothes_pos = LAYOUT["BabyClothes"]["pos"]
    poop = LAYOUT["Poop"]["pos"]
    dirt = LAYOUT["Dirt"]["pos"]
    body_children = [
        part("Body", "Body", "body", BODY_ORIGIN),
        part("BabyDiaper", "BabyDiaper", "diaper", BODY_ORIGIN, children=[
            image("Poop", "Baby/Common/poop", pos=(poop[0] - diaper_pos[0], poop[1] - diaper_pos[1]),
                  size=LAYOUT["Poop"]["size"], active=False)]),
        part("BabyClothes", "BabyClothes", "clothes", BODY_ORIGIN, False, children=[
            image("Dirt", "Baby/Common/dirt", pos=(dirt[0] - clothes_pos[0], dirt[1] - clothes_pos[1]),
                  size=LAYOUT["Dirt"]["size"], active=False)]),
        part("Bib", "Bib", "bib", BODY_ORIGIN, False),
        obj("HeadHolder", rect(head_pos, (0, 0)), children=head_children),
    ]
    body = obj(BODY, rect(BODY_ORIGIN, (0, 0)), children=body_children)

    sets = {"Baby%d" % k: [bsprite(k, p) for p in SET_ORDER] for k in (1, 2, 3, 4)}
    eL, eR = EYE_PATHS["Left"], EYE_PATHS["Right"]
    atlas = dict(sets)
    atlas.update({
        "Body": BODY + "/Body", "Head": HEAD + "/Head",
        "EyebrowLeft": HEAD + "/EyebrowLeft", "EyebrowRight": HEAD + "/EyebrowRight",
        "EyeWhiteLeft": eL, "EyeWhiteRight": eR,
        "EyeBallLeft": eL + "/EyeBallHolder/EyeBall", "EyeBallRight": eR + "/EyeBallHolder/EyeBall",
        "BabyClothes": BODY + "/BabyClothes", "BabyDiaper": BODY + "/BabyDiaper",
        "Nose": HEAD + "/Nose", "Bib": BODY + "/Bib",
        "RedSpots1": HEAD + "/RedSpots1", "RedSpots2": HEAD + "/RedSpots2",
        "Dirt": BODY + "/BabyClothes/Dirt", "Poop": BODY + "/BabyDiaper/Poop",
        "CleanNose": HEAD + "/CleanNose",
    })
    for side, base in (("Left", eL), ("Right", eR)):
        for k in (1, 2, 3, 4):
            atlas["EyeLidl%s%d" % (side, k)] = "%s/EyeLidl%s%d" % (base, side, k)
    for m in MOUTHS:
        atlas[m] = MOUTH + "/" + m
    controller = {
        "anim": ".", "RedSpots": [HEAD + "/RedSpots1", HEAD + "/RedSpots2"],
        "Diaper": BODY + "/BabyDiaper", "Poop": BODY + "/BabyDiaper/Poop",
        "DirtCltohes": BODY + "/BabyClothes/Dirt", "Clothes": BODY + "/BabyClothes",
        "CleanWithTissue": HEAD + "/CleanWithTissue", "atlas": ".",
    }
    return obj("Baby", rect((0, 0), (560, 760)),
               [comp("Animator", controller="baby"), comp("SetBabyAtlas", **atlas),
                comp("BabyController", **controller), comp("BabyEyesController")],
               [body])


def baby_instance(pos, scale=1.0, anchor=(0.5, 0.5), baby_set=1, dressed=None, components=()):
    """An instance of the Baby prefab; baby_set chooses the pictures shown before any script
    runs (the home scene never calls SetBaby)."""
    inst = {"name": "Baby", "prefab": "Baby", "rect": rect(pos, (560, 760), anchor),
            "scale": [scale, scale]}
    comps = keep(list(components))
    if comps:
        inst["components"] = comps
    sets = {}
    if baby_set != 1:
        pics = {"Body": (BODY + "/Body", "body"), "Head": (HEAD + "/Head", "head"),
                "BabyDiaper": (BODY + "/BabyDiaper", "diaper"),
                "BabyClothes": (BODY + "/BabyClothes", "clothes"), "Bib": (BODY + "/Bib", "bib"),
                "EyebrowL": (HEAD + "/EyebrowLeft", "eyebrow"),
                "EyebrowR": (HEAD + "/EyebrowRight", "eyebrow"), "Nose": (HEAD + "/Nose", "nose")}
        for path, pic in pics.values():
            sets[path] = {"Image": {"sprite": bsprite(baby_set, pic)}}
        for base in EYE_PATHS.values():
            sets[base] = {"Image": {"sprite": bsprite(baby_set, "eyewhite")}}
            sets[base + "/EyeBallHolder/EyeBall"] = {"Image": {"sprite": bsprite(baby_set, "eyeball")}}
        for m, pic in MOUTHS.items():
            sets[MOUTH + "/" + m] = {"Image": {"sprite": bsprite(baby_set, pic)}}
    for path in dressed or ():
        sets.setdefault(path, {})["transform"] = {"active": True}
    if sets:
        inst["set"] = sets
    return inst


# ---------------------------------------------------------------------------------------------
# Animations

ANIMS = {}


def clip(name, length, curves, loop=False, events=()):
    c = {"length": length, "loop": loop, "curves": curves}
    if events:
        c["events"] = [dict(e) for e in events]
    ANIMS[name + ".clip.json"] = c
    return name


def controller(name, parameters, states, transitions, default=None):
    c = {"parameters": parameters, "states": states, "transitions": transitions}
    if default:
        c["default"] = default
    ANIMS[name + ".controller.json"] = c


def curve(path, prop, keys, interp=None):
    c = {"path": path, "property": prop, "keys": [list(k) for k in keys]}
    if interp:
        c["interp"] = interp
    return c


# --- baby ---


def face(mouth_keys, lid_keys, tears=None):
    """Step curves for every mouth and eyelid, so each state fully decides the face.
    mouth_keys: [(t, mouth object)], lid_keys: [(t, 0..4)] (0 = eyes open); tears: the crying
    clips' tear curves (see tear_curves), otherwise every tear is switched off."""
    out = list(tears) if tears else [curve(HEAD + "/" + name, "active", [(0, False)])
                                     for name in TEARS]
    for m in MOUTHS:
        out.append(curve(MOUTH + "/" + m, "active", [(t, mm == m) for t, mm in mouth_keys]))
    for side, base in EYE_PATHS.items():
        for k in (1, 2, 3, 4):
            out.append(curve("%s/EyeLidl%s%d" % (base, side, k), "active",
                             [(t, lv == k) for t, lv in lid_keys]))
    return out


# One roll of a tear, as phase u (0..1 of its period) -> (share of the way from the eye to the
# end of the roll, alpha, size). It swells at the eye, hangs there a moment, runs down faster and
# faster, fades out at the end and goes back to the eye unseen, so the loop has no jump.
TEAR_ROLL = [(0.0, 0.0, 0.0, 0.45), (0.14, 0.04, 1.0, 1.0), (0.3, 0.12, 1.0, 1.0),
             (0.55, 0.45, 0.95, 1.0), (0.78, 1.0, 0.85, 0.95), (0.9, 1.1, 0.0, 0.8),
             (1.0, 0.0, 0.0, 0.45)]


def tear_curves(length, period, size=1.0, loud=False):
    """Position, alpha and scale curves of all four tears for a crying clip of `length` seconds
    (a whole number of periods, so the clip loops cleanly). Each tear's phase at the start of a
    clip is the same in every crying clip, so moving between them does not make tears jump;
    the right eye runs a little behind the left, the second drop of an eye half a roll behind
    the first (and a bit smaller)."""
    cycles = length / period
    assert abs(cycles - round(cycles)) < 1e-6, (length, period)
    start, end = (TEAR_LOUD_FROM, TEAR_LOUD_TO) if loud else (TEAR_FROM, TEAR_TO)

    def at(u):
        u %= 1.0
        for (u0, *a), (u1, *b) in zip(TEAR_ROLL, TEAR_ROLL[1:]):
            if u0 <= u <= u1:
                k = (u - u0) / (u1 - u0)
                return [x + (y - x) * k for x, y in zip(a, b)]
        return TEAR_ROLL[0][1:]

    out = []
    for name, (side, drop) in TEARS.items():
        lag = (0.5 * drop + (0.2 if side == "Right" else 0.0)) * period
        times = {0.0, float(length)}
        for k in range(-1, int(round(cycles)) + 1):
            for u, *_ in TEAR_ROLL:
                t = round(lag + (k + u) * period, 4)
                if 0 < t < length:
                    times.add(t)
        pos, alpha, scale = [], [], []
        s = size * (0.85 if drop else 1.0)
        for t in sorted(times):
            way, a, grow = at((t - lag) / period)
            x = start[0] + (end[0] - start[0]) * min(way, 1.0)
            y = start[1] + (end[1] - start[1]) * way
            px, py = tear_pos(side, (x, y))
            pos.append((t, round(px, 2), round(py, 2)))
            alpha.append((t, round(a, 3)))
            scale.append((t, round(grow * s, 3), round(grow * s, 3)))
        path = HEAD + "/" + name
        out += [curve(path, "active", [(0, True)]), curve(path, "position", pos),
                curve(path, "alpha", alpha), curve(path, "scale", scale)]
    return out


def breathe(length, depth=0.025, cycles=1):
    keys = []
    steps = 4 * cycles
    for i in range(steps + 1):
        t = length * i / steps
        phase = i % 4
        s = {0: 0.0, 1: 0.6, 2: 1.0, 3: 0.5}[phase]
        keys.append((round(t, 3), 1 + depth * 0.4 * s, 1 + depth * s))
    return curve(BODY, "scale", keys)


def tilt(length, amp, cycles=1):
    keys = []
    for i in range(4 * cycles + 1):
        t = length * i / (4 * cycles)
        keys.append((round(t, 3), [0, amp, 0, -amp][i % 4]))
    return curve(HEAD, "rotation", keys)


def brows(length, lift):
    out = []
    for side in ("Left", "Right"):
        x, y = rel("Eyebrow" + side, HEAD_ORIGIN)
        out.append(curve(HEAD + "/Eyebrow" + side, "position", [(0, x, y + lift), (length, x, y + lift)]))
    return out


def blink_lids(length, at, base=0, closed=4):
    """Eyelid keys: open (base) with a short blink at each time in `at`."""
    keys = [(0, base)]
    for t in at:
        keys += [(t, 2 if base < 2 else base), (t + 0.06, closed), (t + 0.16, 2 if base < 2 else base),
                 (t + 0.22, base)]
    keys.append((length, base))
    return keys


def make_baby_anims():
    ev_h = [{"time": None, "function": "AnimHappyCompleted"}]
    happy = {
        "BabyHappyIdle": (3.0, [(0, "IdleMouth1")], [1.1], 3, 1),
        "BabyHappyIdle2": (3.4, [(0, "IdleMouth1"), (1.2, "IdleMouth3"), (2.3, "IdleMouth1")],
                           [0.6, 2.6], -4, 2),
        "BabyHappyIdle3": (2.8, [(0, "IdleMouth3"), (1.4, "IdleMouth1")], [1.8], 5, 1),
    }
    states, trans = [], []
    for st, (length, mouth, blinks, amp, cyc) in happy.items():
        c = face(mouth, blink_lids(length, blinks)) + [breathe(length, cycles=cyc),
                                                        tilt(length, amp)] + brows(length, 0)
        clip("baby_" + st, length, c, loop=True,
             events=[{"time": length, "function": "AnimHappyCompleted"}])
        states.append({"name": st, "clip": "baby_" + st})
    crying = {  # state: (length, mouth keys, eyelid, seconds per tear roll)
        "BabyCryingIdle": (2.4, [(0, "CryMouth0"), (1.2, "CryMouth1")], 2, 1.2),
        "BabyCryingIdle2": (2.0, [(0, "CryMouth1"), (0.5, "CryMouth0"), (1.0, "CryMouth1"),
                                  (1.5, "CryMouth0")], 2, 1.0),
        "BabyCryingIdle3": (2.8, [(0, "CryMouth0"), (2.0, "CryMouth1")], 3, 1.4),
    }
    for st, (length, mouth, lid, roll) in crying.items():
        sob = curve(BODY, "scale", [(0, 1, 1), (length * 0.25, 1.02, 0.98), (length * 0.5, 1, 1.01),
                                    (length * 0.75, 1.02, 0.98), (length, 1, 1)])
        c = face(mouth, [(0, lid)], tear_curves(length, roll)) + [
            sob, tilt(length, 2, cycles=2)] + brows(length, 8)
        clip("baby_" + st, length, c, loop=True,
             events=[{"time": length, "function": "AnimCryingCompleted"}])
        states.append({"name": st, "clip": "baby_" + st})
    # loud cry with the mouth wide open, eyes squeezed shut, big tears running fast
    c = face([(0, "CryMouth2")], [(0, 4)], tear_curves(1.4, 0.7, size=1.3, loud=True)) + [
        curve(BODY, "scale", [(0, 1, 1), (0.25, 1.04, 1.05), (0.9, 1.03, 1.04), (1.4, 1, 1)]),
        curve(HEAD, "rotation", [(0, 0), (0.3, 6), (0.7, -5), (1.1, 4), (1.4, 0)])] + brows(1.4, 12)
    clip("baby_CryLoud", 1.4, c)
    states.append({"name": "BabyCryOpenMouth", "clip": "baby_CryLoud"})
    # smile: big open smile with a happy bounce
    c = face([(0, "IdleMouth3")], [(0, 0), (0.3, 2), (0.9, 0)]) + [
        curve(BODY, "scale", [(0, 1, 1), (0.2, 1.04, 0.97), (0.45, 0.98, 1.05), (0.8, 1, 1), (1.2, 1, 1)]),
        curve(HEAD, "rotation", [(0, 0), (0.35, 7), (0.8, -3), (1.2, 0)])] + brows(1.2, 6)
    clip("baby_Smile", 1.2, c)
    states.append({"name": "BabySmile", "clip": "baby_Smile"})
    # sleepy: heavy half-closed lids, slow nods
    c = face([(0, "IdleMouth1"), (1.6, "EatMouth2"), (2.4, "IdleMouth1")],
             [(0, 3), (1.0, 4), (1.4, 3), (3.0, 4), (3.3, 3)]) + [
        breathe(4.0, depth=0.03), curve(HEAD, "rotation", [(0, 0), (1.6, 6), (2.6, 5), (4.0, 0)])] + brows(4, -4)
    clip("baby_Sleepy", 4.0, c, loop=True)
    states.append({"name": "Sleepy", "clip": "baby_Sleepy"})
    c = face([(0, "IdleMouth1")], [(0, 2), (1.2, 3), (2.0, 4), (2.5, 3), (3.5, 2)]) + [
        breathe(3.6, depth=0.03), curve(HEAD, "rotation", [(0, 0), (1.8, -6), (3.6, 0)])] + brows(3.6, -4)
    clip("baby_Sleepy2", 3.6, c, loop=True)
    states.append({"name": "Sleepy2", "clip": "baby_Sleepy2"})
    c = face([(0, "IdleMouth1")], [(0, 4)]) + [
        breathe(4.5, depth=0.04), curve(HEAD, "rotation", [(0, 8), (2.25, 10), (4.5, 8)])] + brows(4.5, -4)
    clip("baby_Sleeping", 4.5, c, loop=True)
    states.append({"name": "Sleeping", "clip": "baby_Sleeping"})
    c = face([(0, "IdleMouth3"), (1.0, "IdleMouth1"), (1.6, "IdleMouth3")],
             blink_lids(2.4, [0.7])) + [breathe(2.4, cycles=2), tilt(2.4, 6, cycles=2)] + brows(2.4, 4)
    clip("baby_Bath", 2.4, c, loop=True)
    states.append({"name": "BabyBath", "clip": "baby_Bath"})
    # waiting for the spoon: mouth open wide, little bounces
    c = face([(0, "EatMouth6"), (0.8, "EatMouth2"), (1.0, "EatMouth6")], blink_lids(1.6, [1.2])) + [
        curve(BODY, "scale", [(0, 1, 1), (0.4, 1.01, 1.03), (0.8, 1, 1), (1.2, 1.01, 1.03), (1.6, 1, 1)]),
        curve(HEAD, "rotation", [(0, 0), (0.8, 3), (1.6, 0)])] + brows(1.6, 6)
    clip("baby_WaitEat", 1.6, c, loop=True)
    states.append({"name": "BabyWaitEatAnimation", "clip": "baby_WaitEat"})
    chew = [(0, "EatMouth4")]
    for i in range(1, 8):
        chew.append((i * 0.25, ["EatMouth1", "EatMouth4", "EatMouth2", "EatMouth4"][i % 4]))
    c = face(chew, [(0, 1), (1.0, 2), (1.6, 1)]) + [
        curve(BODY, "scale", [(0, 1, 1), (1.0, 1.01, 1.02), (2.0, 1, 1)]),
        curve(HEAD, "rotation", [(0, 0), (0.5, 2), (1.0, 0), (1.5, 2), (2.0, 0)])] + brows(2, 2)
    clip("baby_Eat", 2.0, c)
    states.append({"name": "BabyEatAnimation", "clip": "baby_Eat"})
    c = face([(0, "MouthBT1")], blink_lids(2.0, [1.3])) + [breathe(2.0), tilt(2.0, 2)] + brows(2, 4)
    clip("baby_BrushWait", 2.0, c, loop=True)
    states.append({"name": "BrushTeethWait", "clip": "baby_BrushWait"})
    c = face([(0, "MouthBT1"), (0.2, "MouthBT2"), (0.4, "MouthBT1"), (0.6, "MouthBT2")],
             [(0, 2)]) + [curve(HEAD, "rotation", [(0, -2), (0.2, 2), (0.4, -2), (0.6, 2), (0.8, -2)]),
                          breathe(0.8)] + brows(0.8, 4)
    clip("baby_Brushing", 0.8, c, loop=True)
    states.append({"name": "BabyBrushingTeeth", "clip": "baby_Brushing"})

    def eq(p, v):
        return {"param": p, "mode": "equals", "threshold": v}

    idles = ["BabyHappyIdle", "BabyHappyIdle2", "BabyHappyIdle3"]
    cries = ["BabyCryingIdle", "BabyCryingIdle2", "BabyCryingIdle3"]
    for group, param in ((idles, "Happy"), (cries, "Crying")):
        for i, a in enumerate(group):
            for j, b in enumerate(group):
                if i != j:  # the next cycle, chosen at the end of the last one
                    trans.append({"from": a, "to": b, "conditions": [eq(param, j + 1)],
                                  "exitTime": 1.0, "duration": 0.15})
    trans += [
        {"from": "any", "to": "BabySmile", "conditions": [{"param": "tSmile", "mode": "if"}],
         "duration": 0.1, "fixedDuration": True},
        {"from": "any", "to": "BabyCryOpenMouth",
         "conditions": [{"param": "tCryOpenMouth", "mode": "if"}], "duration": 0.1,
         "fixedDuration": True},
        {"from": "BabySmile", "to": "BabyHappyIdle2", "conditions": [eq("Happy", 2)],
         "exitTime": 1.0, "duration": 0.15},
        {"from": "BabySmile", "to": "BabyHappyIdle", "exitTime": 1.0, "duration": 0.15},
        {"from": "BabyCryOpenMouth", "to": "BabyCryingIdle2", "conditions": [eq("Crying", 2)],
         "exitTime": 1.0, "duration": 0.15},
        {"from": "BabyCryOpenMouth", "to": "BabyCryingIdle3", "conditions": [eq("Crying", 3)],
         "exitTime": 1.0, "duration": 0.15},
        {"from": "BabyCryOpenMouth", "to": "BabyCryingIdle", "exitTime": 1.0, "duration": 0.15},
        {"from": "BabyEatAnimation", "to": "BabyHappyIdle2", "exitTime": 1.0, "duration": 0.15},
        {"from": "BrushTeethWait", "to": "BabyBrushingTeeth",
         "conditions": [{"param": "bBrushingTeeth", "mode": "if"}], "duration": 0.05},
        {"from": "BabyBrushingTeeth", "to": "BrushTeethWait",
         "conditions": [{"param": "bBrushingTeeth", "mode": "ifnot"}], "duration": 0.05},
    ]
    params = [{"name": "Happy", "type": "int", "default": 1},
              {"name": "Crying", "type": "int", "default": 0},
              {"name": "bCrying", "type": "bool", "default": False},
              {"name": "bEat", "type": "bool", "default": False},
              {"name": "bBrushingTeeth", "type": "bool", "default": False},
              {"name": "tSmile", "type": "trigger"},
              {"name": "tCryOpenMouth", "type": "trigger"}]
    controller("baby", params, states, trans, default="BabyHappyIdle")


# --- curtain, pop-up, slot, tutorial ---


def make_ui_anims():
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


# ---------------------------------------------------------------------------------------------
# Pop-ups


def popup(name, title_key, title, body_key, body, buttons, body_path_names=False, extra=()):
    """A pop-up panel: full-screen dim, an animated holder with the card. The message pop-up
    uses the fixed inner names the pop-up manager writes into, and no text keys (a keyed
    label would overwrite the message every frame)."""
    close = button("ButtonClose", "UI/btn_close", "Canvas", "ClosePopUpMenuEsc", (480, 280), arg=name)
    header = obj("HeaderHolder", rect((0, 285), (1000, 130)), children=[
        text("TextHeader", title, size=(800, 110), font=60, color=WHITE, key=title_key,
             outline=CORAL_DARK)])
    content = obj("ContentHolder", rect((0, -40), (1000, 480)), children=[
        obj("TextBG", rect((0, 40), (920, 300)), children=[
            text("TextMessage", body, size=(900, 280), font=50, key=body_key)])] + list(buttons))
    body_obj = image("Body", "UI/panel", children=[close, header, content], raycast=True)
    holder = obj("AnimationHolder", rect((0, 0), (1100, 700)), children=[body_obj])
    return obj(name, {"stretch": True},
               [comp("Image", sprite=None, color=[0.29, 0.23, 0.28, 0.55], raycastTarget=True),
                comp("CanvasGroup", alpha=0), comp("Animator", controller="popup"), comp("Menu")]
               + list(extra),
               [holder], active=False)


def label_button(name, sprite, target, method, pos, key, value, arg=None, size=(240, 150)):
    """A pop-up's answer button: the picture carries its meaning (an arrow: go on), the word
    sits under it for the grown-ups."""
    return button(name, sprite, target, method, pos, arg=arg, size=size, children=[
        text("Text", value, pos=(0, -size[1] / 2 - 36), size=(400, 60), font=40, color=INK,
             key=key)])


# ---------------------------------------------------------------------------------------------
# Scenes

SOUND_SLOTS = ["gameplayMusic", "ButtonClick", "ButtonClick2", "PopUpShow", "PopUpHide",
               "ActionCompleted", "MinigameCompleted", "Coins", "MoquitoSmack", "CreamTube",
               "Baby", "DropInWater", "Bubble", "Shower", "BathtubPlug", "Towel", "NoseClean",
               "Teeth", "Blender", "BabyChew", "Liquid", "Cereal", "BabyCry", "Blanket",
               "LightSwitch", "CradleSwing", "ShowItem", "Chimes", "RattleToy", "MixingFood"]


def sound_manager():
    children, fields = [], {}
    for slot in SOUND_SLOTS:
        if slot == "Baby":
            # every slot is a direct child of the manager, so muting all sounds reaches these too
            for n in ("Baby1", "Baby2"):
                children.append(obj(n, components=[comp("AudioSource", clip="sounds/" + n, volume=0.8,
                                                        loop=False)]))
            fields["Baby"] = ["SoundManager/Baby1", "SoundManager/Baby2"]
            continue
        music = slot == "gameplayMusic"
        children.append(obj(slot, components=[comp("AudioSource", clip="sounds/" + slot,
                                                   volume=0.5 if music else 0.8, loop=music)]))
        fields[slot] = "SoundManager/" + slot
    return obj("SoundManager", components=[comp("SoundManager", **fields)], children=children)


HEALTH_LINES = [
    ("health_1", "抵制不良游戏，拒绝盗版游戏。"),
    ("health_2", "注意自我保护，谨防受骗上当。"),
    ("health_3", "适度游戏益脑，沉迷游戏伤身。"),
    ("health_4", "合理安排时间，享受健康生活。"),
    ("health_5", "小朋友请在家长陪同下游戏。"),
    ("health_6", "每次游戏不宜太久，记得休息眼睛。"),
]


def scene_boot():
    return {"objects": [camera(comp("StartupRule")), canvas([])]}


def scene_splash():
    lines = [text("Line%d" % (i + 1), value, pos=(0, 150 - i * 78), size=(1300, 72), font=50,
                  key=key) for i, (key, value) in enumerate(HEALTH_LINES)]
    # 0.9: the 1500-wide card keeps a margin on 4:3 screens (1440 canvas units across)
    card = image("Card", "UI/notice_card", scale=0.9, children=[
        text("Title", "健康游戏忠告", pos=(0, 300), size=(1100, 100), font=72, color="#3E7D62",
             key="health_title")] + lines)
    health = obj("health", {"stretch": True},
                 [comp("Image", sprite=None, color=[1, 0.965, 0.9, 1], raycastTarget=True)], [card])
    return {"objects": [
        camera(comp("SplashScene"), comp("Health", health="Canvas/health")),
        canvas([background("Backgrounds/bg_splash"), health]),
    ] + shared_objects()}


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


def service_button(name, sprite, kind, method, pos, anchor, children=(), clickable=True):
    path = "Canvas/%s/%s" % ("TopBar", name)
    comps = [comp("Image", sprite=sprite)]
    if clickable:
        comps.append(comp("Button", onClick=[{"target": path, "method": method}]))
    comps.append(comp("ButtonMgr", name=kind))
    return obj(name, rect(pos, svg_size(sprite), anchor), comps, children)


def scene_home():
    cam = "Main Camera"
    TL, TR = (0, 1), (1, 1)
    # top-left: exit, privacy, age; top-right: language, clean, service, more, reward
    age_children = [
        image("img", "My/Textrues/8", size=(100, 100)),
        text("Text", "18+", size=(110, 70), font=42, color=WHITE, key="age_text", outline="#B03A3A"),
    ]
    top = [
        service_button("BtnExit", "UI/btn_exit", "EXIT", "exit", (90, -90), TL),
        service_button("BtnPrivacy", "UI/btn_privacy", "YINSI", "clickYS", (230, -90), TL),
        service_button("BtnAge", "UI/btn_age", "AGE", "ClickAge", (370, -90), TL, age_children),
        service_button("AgeBadge", "My/Textrues/8", "AgeBt", "", (500, -90), TL, clickable=False),
        service_button("BtnLang", "UI/btn_lang", "LANG", "changeLang", (-90, -90), TR),
        service_button("BtnClean", "UI/btn_clean", "Clean", "Clean", (-230, -90), TR),
        service_button("BtnKefu", "UI/btn_kefu", "KEFU", "", (-370, -90), TR, clickable=False),
        service_button("BtnMore", "UI/btn_more", "MOREGAME", "more", (-520, -90), TR),
        service_button("BtnReward", "UI/btn_reward", "REWARD", "clickReward", (-660, -90), TR),
    ]
    top_bar = obj("TopBar", {"stretch": True}, children=top)
    title = image("Title", "UI/title_banner", pos=(0, -200), anchor=(0.5, 1), children=[
        text("TitleText", "宝宝托儿所", pos=(0, 12), size=(820, 150), font=96, color=WHITE,
             key="title", outline="#D0607E")])
    baby = baby_instance((-330, -60), 0.95, baby_set=2,
                         dressed=[BODY + "/BabyClothes"])
    play = obj("PlayButton", rect((390, -90), (340, 340)),
               [comp("Image", sprite="UI/btn_play"),
                comp("Button", onClick=[{"target": cam, "method": "btnPlayClick"}]),
                comp("Animator", controller="pulse")])
    sound = obj("SoundBtn", rect((-110, 110), (150, 150), (1, 0)),
                [comp("Image", sprite=None, color=[1, 1, 1, 0], raycastTarget=True),
                 comp("Button", onClick=[{"target": cam, "method": "btnSoundClicked"}])], [
        image("On", "UI/btn_sound_on"),
        obj("Off", rect((0, 0), (150, 150)), [comp("Image", sprite="UI/btn_sound_off", enabled=False)]),
    ])
    mm = "Canvas/PopUps/"
    popups = obj("PopUps", {"stretch": True}, children=[
        popup("PopUpRate", "rate_title", "给我们评分", "rate_msg", "喜欢宝宝托儿所吗？给我们五颗星吧！", [
            label_button("ButtonLater", "UI/btn_next", "Canvas", "ClosePopUpMenuEsc", (0, -150),
                         "later", "以后再说", arg="PopUpRate", size=(300, 150))],
              extra=[comp("Rate")]),
        # the day's gift: due once a day from the second day of play; collecting closes it
        popup("DailyReward", "daily_title", "每日奖励", "daily_msg", "今天的小礼物准备好啦！", [
            image("Gift", "UI/btn_reward", pos=(0, 150), size=(150, 150)),
            label_button("ButtonCollect", "UI/btn_next", mm + "DailyReward", "Collect", (0, -150),
                         "collect", "领取", size=(300, 150))],
              extra=[comp("DailyRewards")]),
        popup("PopUpMessage", None, "提示", None, "", [
            label_button("ButtonOk", "UI/btn_next", "Canvas", "ClosePopUpMenuEsc", (0, -150), "ok",
                         "好的", arg="PopUpMessage", size=(300, 150))]),
    ])
    return {"objects": [
        camera(comp("HomeScene", SoundOn="Canvas/SoundBtn/On", SoundOff="Canvas/SoundBtn/Off",
                    babyC="Canvas/Baby")),
        canvas([background("Backgrounds/bg_home"), title, baby, play, sound, top_bar, popups,
                block_all(), curtain()],
               scripts=[comp("MenuManager", ratePopUp=mm + "PopUpRate", BlockAll="Canvas/BlockAll")]),
    ]}


SLOT_ANCHOR_X = [1 / 6, 0.5, 5 / 6]  # thirds of the screen: three babies fit 4:3 to 19.5:9


def scene_select():
    cam = "Main Camera"
    slots = []
    for i, ax in enumerate(SLOT_ANCHOR_X):
        baby = baby_instance((0, 60), 0.7, baby_set=[1, 2, 4][i], components=[
            comp("Button", onClick=[{"target": cam, "method": "ButtonBabyClicked", "arg": i}])])
        holder = obj("Holder", rect((0, 0), (520, 900)),
                     [comp("CanvasGroup", alpha=1), comp("Animator", controller="slot")], [
            image("Rug", "UI/slot_rug", pos=(0, -230), size=(440, 140)),
            baby,
            image("IconBadge", "UI/icon_badge", pos=(125, -290), size=(165, 165), children=[
                image("Icon", "Icons/mg%d" % [7, 4, 5][i], size=(140, 140))]),
        ])
        slots.append(obj("Slot%d" % i, rect((0, -40), (460, 900), (ax, 0.5)), children=[holder]))
    slot_obj = obj("Slots", {"stretch": True}, children=slots)
    home = button("ButtonHome", "UI/btn_home", cam, "ButtonHomeClicked", (100, -100), anchor=(0, 1))
    more = button("ButtonMoreGames", "UI/btn_more", cam, "ButtonMoreGamesClicked", (-100, -100),
                  anchor=(1, 1))
    popups = obj("PopUps", {"stretch": True}, children=[
        popup("PupUpMoreGames", "more_title", "更多游戏", "more_msg", "更多好玩的游戏，敬请期待！", [
            label_button("ButtonOk", "UI/btn_next", "Canvas", "ClosePopUpMenuEsc", (0, -150), "ok",
                         "好的", arg="PupUpMoreGames", size=(300, 150))])])
    base = "Canvas/Slots/Slot%d/Holder/"
    return {"objects": [
        camera(comp("SelectMinigameScene", menuManager="Canvas", PupUpMoreGames="Canvas/PopUps/PupUpMoreGames",
                    babies=[base % i + "Baby" for i in range(3)],
                    MinigameIcons=[base % i + "IconBadge/Icon" for i in range(3)],
                    spritesMinigames=["Icons/mg%d" % k for k in range(8)])),
        canvas([background("Backgrounds/bg_select"), slot_obj, home, more, popups, block_all(), curtain()],
               scripts=[comp("MenuManager", BlockAll="Canvas/BlockAll")]),
    ]}


def scene_transition():
    return {"objects": [
        camera(),
        canvas([background("Backgrounds/bg_transition")]),
        obj("LevelTransition", components=[comp("LevelTransition")]),
    ]}


TOY_SPRITES = ["Toys/toy_teddy", "Toys/toy_ball", "Toys/toy_duck", "Toys/toy_car",
               "Toys/toy_rattle", "Toys/toy_blocks", "Toys/toy_rocket"]
SHELF_Y = [250, 20, -210]  # on the cabinet of the playroom picture
SHELF_X = 0
SLOT_DX = [-285, -95, 95, 285]
TOY_ON_PLANK = 100  # toy centre above the shelf picture's centre


def scene_minigame6():
    cam = "Main Camera"
    shelves = []
    for s, y in enumerate(SHELF_Y):
        slots_ = [obj("Slot%d" % k, rect((dx, TOY_ON_PLANK), (0, 0))) for k, dx in enumerate(SLOT_DX)]
        shelves.append(image("Shelf%d" % (s + 1), "Toys/shelf", pos=(SHELF_X, y), size=(760, 70),
                             children=slots_))
    display = [obj("ShelfToy%d" % (s + 1), rect((0, 0), (150, 150)), children=[
        image("Image", TOY_SPRITES[s], size=(150, 150))]) for s in range(3)]
    # start places on the floor under the cabinet, two staggered rows across the middle 1440
    starts = []
    for y, xs in ((-340, [-600, -360, -120, 120, 360, 600]), (-462, [-480, -240, 0, 240, 480])):
        for x in xs:
            starts.append(obj("Start%d" % len(starts), rect((x, y), (0, 0))))
    toys = [obj("Toy%d" % i, rect((0, 0), (150, 150)), [comp("MoveToy", testDistance=1.0)], [
        image("Image", TOY_SPRITES[i // 3], size=(150, 150), raycast=True)]) for i in range(9)]
    toy_root = obj("Toys", {"stretch": True}, children=shelves + display + starts + toys)

    progress = obj("ProgressBar", rect((0, -70), (720, 90), (0.5, 1)),
                   [comp("ProgressBar", ProgressBarFill="Canvas/ProgressBar/Fill")], [
        image("Frame", "UI/progress_frame", size=(720, 90)),
        image("Fill", "UI/progress_fill", pos=(-7, 0), size=(626, 50),
              extra=()),
    ])
    # the fill is drawn over the frame's groove, filled from the left (set after image() built it)
    progress["children"][1]["components"][0].update({"imageType": "Filled", "fillAmount": 0})
    home = button("ButtonHome", "UI/btn_home", cam, "ButtonHomeClicked", (100, -100), anchor=(0, 1))
    nxt = obj("ButtonNext", rect((-190, 130), (240, 150), (1, 0)),
              [comp("Image", sprite="UI/btn_next"),
               comp("Button", onClick=[{"target": cam, "method": "ButtonNextClicked"}]),
               comp("Animator", controller="pulse")])
    # the celebration: a pop of stars from the middle, confetti cannons in the two bottom corners
    # and a gentle rain of confetti from the top; Play on the root plays them all
    def burst(name, r, config):
        return obj(name, r, [comp("ParticleSystem", config=config)])
    sprites = ["Particles/confetti", "Particles/star", "Particles/sparkle"]
    spin = {"rotationSpeedMin": -300, "rotationSpeedMax": 300}
    cannon = dict(duration=0.6, rate=0, looping=False, lifetimeMin=1.6, lifetimeMax=2.4,
                  speedMin=900, speedMax=1400, sizeMin=34, sizeMax=58, sizeEnd=0.75, gravity=1100,
                  shape="cone", radius=20, coneAngleDeg=28, maxParticles=200, sprites=sprites,
                  bursts=[{"time": 0, "count": 55}, {"time": 0.35, "count": 35}], **spin)
    particles = obj("psLevelCompleted", {"stretch": True}, [comp("ParticleSystem", config=dict(
        duration=0.5, rate=0, looping=False, lifetimeMin=0.9, lifetimeMax=1.4, speedMin=350,
        speedMax=700, sizeMin=48, sizeMax=80, sizeEnd=0.4, gravity=500, shape="circle", radius=60,
        maxParticles=60, sprites=["Particles/star", "Particles/sparkle"],
        bursts=[{"time": 0, "count": 36}],
        colorOverLife=[{"time": 0, "color": [1, 0.93, 0.55, 1]}, {"time": 1, "color": [1, 0.8, 0.4, 0]}],
        **spin))], [
        burst("CannonLeft", rect((90, 60), (0, 0), (0, 0)), dict(cannon, directionDeg=62, colorOverLife=[
            {"time": 0, "color": [0.62, 0.86, 0.98, 1]}, {"time": 0.6, "color": [0.7, 0.93, 0.8, 1]},
            {"time": 1, "color": [0.7, 0.93, 0.8, 0]}])),
        burst("CannonRight", rect((-90, 60), (0, 0), (1, 0)), dict(cannon, directionDeg=118, colorOverLife=[
            {"time": 0, "color": [1, 0.66, 0.76, 1]}, {"time": 0.6, "color": [0.84, 0.75, 0.98, 1]},
            {"time": 1, "color": [0.84, 0.75, 0.98, 0]}])),
        burst("Rain", rect((0, 40), (0, 0), (0.5, 1)), dict(
            duration=2.5, rate=45, looping=False, lifetimeMin=3.0, lifetimeMax=4.2, speedMin=60,
            speedMax=160, sizeMin=28, sizeMax=44, sizeEnd=0.8, gravity=120, shape="box", boxW=1900,
            boxH=10, directionDeg=-90, maxParticles=220, sprites=sprites,
            colorOverLife=[{"time": 0, "color": [1, 0.88, 0.5, 1]}, {"time": 0.5, "color": [1, 0.62, 0.72, 1]},
                           {"time": 1, "color": [0.66, 0.85, 0.96, 0]}], **spin)),
    ], active=False)
    hand = obj("Hand", rect((0, 0), (200, 240)), [comp("Animator", controller="tutorialHand")], [
        obj("Image", rect((0, 0), (200, 240), pivot=(0.21, 0.908)),
            [comp("Image", sprite="UI/hand", raycastTarget=False)])])
    tut_holder = obj("TutorialHolder", {"stretch": True},
                     [comp("CanvasGroup", alpha=0, blocksRaycasts=False),
                      comp("Animator", controller="tutorialHolder")], [hand])
    markers = obj("TutorialMarkers", {"stretch": True}, children=[
        obj("TutStart0", rect((-120, -320), (0, 0))),
        obj("TutEnd0", rect((SHELF_X + 95, SHELF_Y[1] + TOY_ON_PLANK), (0, 0)))])
    tutorial = obj("Tutorial", {"stretch": True}, [comp("Tutorial",
                   animTutorial="Canvas/Tutorial/TutorialHolder/Hand",
                   animTutorialHolder="Canvas/Tutorial/TutorialHolder",
                   tutStartPos=["Canvas/Tutorial/TutorialMarkers/TutStart0"],
                   tutEndPos=["Canvas/Tutorial/TutorialMarkers/TutEnd0"])], [markers, tut_holder])
    T = "Canvas/Toys/"
    mg = comp("Minigame6", progressBar="Canvas/ProgressBar", ButtonNext="Canvas/ButtonNext",
              ButtonHome="Canvas/ButtonHome",
              toysShelf=[T + "ShelfToy%d/Image" % (s + 1) for s in range(3)],
              toys=[T + "Toy%d/Image" % i for i in range(9)],
              toysSprites=TOY_SPRITES,
              StartPositions=[T + "Start%d" % k for k in range(len(starts))],
              Shelf1Positions=[T + "Shelf1/Slot%d" % k for k in range(4)],
              Shelf2Positions=[T + "Shelf2/Slot%d" % k for k in range(4)],
              Shelf3Positions=[T + "Shelf3/Slot%d" % k for k in range(4)],
              psLevelCompleted="Canvas/psLevelCompleted")
    top_limit = obj("TopMovementLimit", rect((0, -170), (0, 0), (0.5, 1)))
    return {"objects": [
        camera(mg),
        canvas([background("Backgrounds/bg_playroom"), toy_root, progress, home, nxt, top_limit,
                obj("ActiveItemHolder", rect((0, 0), (0, 0))), particles, tutorial,
                block_all(), curtain()]),
    ]}


# ---------------------------------------------------------------------------------------------


def write(rel_path, data):
    path = os.path.join(ASSETS, rel_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text_ = json.dumps(data, ensure_ascii=False, indent=1) + "\n"
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(text_)


def main():
    make_baby_anims()
    make_ui_anims()
    write("prefabs/Baby.json", baby_prefab(1))
    write("prefabs/Shared.json", obj("Shared", children=shared_objects()))
    scenes = {"Boot": scene_boot(), "Splash": scene_splash(), "HomeScene": scene_home(),
              "SelectMinigame": scene_select(), "TransitionScene": scene_transition(),
              "Minigame 6": scene_minigame6()}
    for name, data in scenes.items():
        write("scenes/%s.json" % name, data)
    for name, data in ANIMS.items():
        write("anims/" + name, data)
    print("wrote %d scenes, 1 prefab, %d animation files" % (len(scenes), len(ANIMS)))
    if DROPPED:
        print("left out (class not in the tree yet): " + ", ".join(sorted(DROPPED)))


if __name__ == "__main__":
    main()
