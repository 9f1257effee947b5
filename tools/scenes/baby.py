"""The Baby prefab (layout from assets/art/Baby/Baby1/layout.json), its instances and its
animations."""
import json
import math
import os

from anim import clip, controller, curve
from kit import ART, comp, image, instance, named, obj, path_below, prefab, prefab_root, rect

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
SIDES = ("Left", "Right")
BODY_ORIGIN = (0, -380)  # breathing scales around the baby's bottom
HEAD_ORIGIN = (0, -30)   # the head tilts around the neck
SIZE = (560, 760)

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


def eye(side, n=1):
    """One eye: EyeLeft/Eye_Left/EyeWhite/{EyeBallHolder/EyeBall, EyeLidlLeft1..4} (the right
    one's inner holder is "Eye_Rigth"), a direct child of the baby, where BabyEyesController
    looks for the eyeballs. The eye art is drawn for the right eye: the left eye's inner holder
    is mirrored, and with it the eyeball's holder, which is what makes the left eyeball turn
    the right way. The baby clips move the eyes with the head (see eyes_follow_head)."""
    lids = [image("EyeLidl%s%d" % (side, k), bsprite(n, LIDS[k]), size=(80, 90), active=False)
            for k in (1, 2, 3, 4)]
    holder = obj("EyeBallHolder", rect((0, 0), (0, 0)), children=[
        image("EyeBall", bsprite(n, "eyeball"), size=(40, 40))])
    white = image("EyeWhite", bsprite(n, "eyewhite"), size=(80, 90), children=[holder] + lids)
    inner = obj("Eye_Left" if side == "Left" else "Eye_Rigth", rect((0, 0), (80, 90)), children=[white])
    if side == "Left":
        inner["scale"] = [-1, 1]
    return obj("Eye" + side, rect(LAYOUT["Eye" + side]["pos"], (80, 90)), children=[inner])


@prefab("Baby")
def baby_prefab(n=1):
    def part(name, slot, pic, origin, active=True, children=(), sheet=None, scale=None):
        size = LAYOUT[slot]["size"]
        spr = sheet or bsprite(n, pic)
        # body, head and dress catch the pointer, so a tap anywhere on the baby reaches a
        # button on the baby or above it (the selection scene's slots)
        o = image(name, spr, pos=rel(slot, origin), size=size, active=active, children=children,
                  raycast=name in ("Body", "Head", "BabyClothes", "BabyDiaper", "Bib"))
        if scale:
            o["scale"] = scale
        return o

    mouths = [image(m, bsprite(n, pic), size=LAYOUT["Mouth"]["size"], active=(m == "IdleMouth1"))
              for m, pic in MOUTHS.items()]
    mouth = obj("Mouth", rect(rel("Mouth", HEAD_ORIGIN), LAYOUT["Mouth"]["size"]), children=mouths)
    eyes = {side: eye(side, n) for side in SIDES}
    head_parts = {k: part(k, k, pic, HEAD_ORIGIN, scale=[-1, 1] if k == "EyebrowLeft" else None)
                  for k, pic in (("Head", "head"), ("EyebrowLeft", "eyebrow"),
                                 ("EyebrowRight", "eyebrow"), ("Nose", "nose"))}
    spots = {k: part(k, k, None, HEAD_ORIGIN, False, sheet=sheet) for k, sheet in (
        ("RedSpots1", "Baby/Common/red_spot"), ("RedSpots2", "Baby/Common/red_spot"),
        ("CleanNose", "Baby/Common/runny_nose"), ("CleanWithTissue", "Baby/Common/food_spot"))}
    head_children = [
        head_parts["Head"], spots["RedSpots1"], spots["RedSpots2"], head_parts["EyebrowLeft"],
        head_parts["EyebrowRight"], head_parts["Nose"], mouth,
        spots["CleanNose"], spots["CleanWithTissue"],
    ] + [image(name, TEAR_SPRITE, pos=tear_pos(side, TEAR_FROM), size=TEAR_SIZE, active=False)
         for name, (side, _) in TEARS.items()]
    head_pos = (HEAD_ORIGIN[0] - BODY_ORIGIN[0], HEAD_ORIGIN[1] - BODY_ORIGIN[1])
    diaper_pos = LAYOUT["BabyDiaper"]["pos"]
    clothes_pos = LAYOUT["BabyClothes"]["pos"]
    poop_at, dirt_at = LAYOUT["Poop"]["pos"], LAYOUT["Dirt"]["pos"]
    poop = image("Poop", "Baby/Common/poop", pos=(poop_at[0] - diaper_pos[0], poop_at[1] - diaper_pos[1]),
                 size=LAYOUT["Poop"]["size"], active=False)
    dirt = image("Dirt", "Baby/Common/dirt", pos=(dirt_at[0] - clothes_pos[0], dirt_at[1] - clothes_pos[1]),
                 size=LAYOUT["Dirt"]["size"], active=False)
    dress = {
        "Body": part("Body", "Body", "body", BODY_ORIGIN),
        "BabyDiaper": part("BabyDiaper", "BabyDiaper", "diaper", BODY_ORIGIN, children=[poop]),
        "BabyClothes": part("BabyClothes", "BabyClothes", "clothes", BODY_ORIGIN, False, children=[dirt]),
        "Bib": part("Bib", "Bib", "bib", BODY_ORIGIN, False),
    }
    body = obj("BodyHolder", rect(BODY_ORIGIN, (0, 0)), children=list(dress.values()) + [
        obj("HeadHolder", rect(head_pos, (0, 0)), children=head_children)])
    root = obj("Baby", rect((0, 0), SIZE))
    root["components"] = []  # filled in below, once every part exists
    root["children"] = [body, eyes["Left"], eyes["Right"]]  # the eyes over the face

    whites = {s: eyes[s].find("Eye_Left/EyeWhite" if s == "Left" else "Eye_Rigth/EyeWhite") for s in SIDES}
    atlas = {"Baby%d" % k: [bsprite(k, p) for p in SET_ORDER] for k in (1, 2, 3, 4)}
    atlas.update({
        "Body": dress["Body"], "Head": head_parts["Head"],
        "EyebrowLeft": head_parts["EyebrowLeft"], "EyebrowRight": head_parts["EyebrowRight"],
        "EyeWhiteLeft": whites["Left"], "EyeWhiteRight": whites["Right"],
        "EyeBallLeft": whites["Left"].find("EyeBallHolder/EyeBall"),
        "EyeBallRight": whites["Right"].find("EyeBallHolder/EyeBall"),
        "BabyClothes": dress["BabyClothes"], "BabyDiaper": dress["BabyDiaper"],
        "Nose": head_parts["Nose"], "Bib": dress["Bib"],
        "RedSpots1": spots["RedSpots1"], "RedSpots2": spots["RedSpots2"],
        "Dirt": dirt, "Poop": poop, "CleanNose": spots["CleanNose"],
    })
    for side in SIDES:
        for k in (1, 2, 3, 4):
            atlas["EyeLidl%s%d" % (side, k)] = whites[side].child("EyeLidl%s%d" % (side, k))
    for m in mouths:
        atlas[m["name"]] = m
    root["components"][:] = [
        comp("Animator", controller="baby"), comp("SetBabyAtlas", **atlas),
        comp("BabyController", anim=root, RedSpots=[spots["RedSpots1"], spots["RedSpots2"]],
             Diaper=dress["BabyDiaper"], Poop=poop, DirtCltohes=dirt, Clothes=dress["BabyClothes"],
             CleanWithTissue=spots["CleanWithTissue"], atlas=root),
        comp("BabyEyesController")]
    return root


def P(name):
    """The path of the Baby prefab's object `name` below the baby (for curves and overrides)."""
    root = prefab_root("Baby")
    return path_below(root, named(root, name))


def eye_white(side):
    return P("Eye" + side) + ("/Eye_Left/EyeWhite" if side == "Left" else "/Eye_Rigth/EyeWhite")


def baby_instance(pos, scale=1.0, anchor=(0.5, 0.5), baby_set=1, dressed=(), components=(), children=(),
                  optional=False):
    """An instance of the Baby prefab; baby_set chooses the pictures shown before any script
    runs (the home scene never calls SetBaby); `dressed`: names of dress objects shown."""
    inst = instance("Baby", rect_=rect(pos, SIZE, anchor), scale=[scale, scale], components=components,
                    children=children, optional=optional)
    if baby_set != 1:
        for name, pic in (("Body", "body"), ("Head", "head"), ("BabyDiaper", "diaper"),
                          ("BabyClothes", "clothes"), ("Bib", "bib"), ("EyebrowLeft", "eyebrow"),
                          ("EyebrowRight", "eyebrow"), ("Nose", "nose")):
            inst.set(P(name), "Image", sprite=bsprite(baby_set, pic))
        for side in SIDES:
            inst.set(eye_white(side), "Image", sprite=bsprite(baby_set, "eyewhite"))
            inst.set(eye_white(side) + "/EyeBallHolder/EyeBall", "Image", sprite=bsprite(baby_set, "eyeball"))
            for k, pic in LIDS.items():  # the lids in this baby's own skin (a blink, sleep)
                inst.set(eye_white(side) + "/EyeLidl%s%d" % (side, k), "Image", sprite=bsprite(baby_set, pic))
        for m, pic in MOUTHS.items():
            inst.set(P(m), "Image", sprite=bsprite(baby_set, pic))
    for name in dressed:
        inst.set(P(name), "transform", active=True)
    return inst


# ---------------------------------------------------------------------------------------------
# Animations


def face(mouth_keys, lid_keys, tears=None):
    """Step curves for every mouth and eyelid, so each state fully decides the face.
    mouth_keys: [(t, mouth object)], lid_keys: [(t, 0..4)] (0 = eyes open); tears: the crying
    clips' tear curves (see tear_curves), otherwise every tear is switched off."""
    out = list(tears) if tears else [curve(P(name), "active", [(0, False)]) for name in TEARS]
    for m in MOUTHS:
        out.append(curve(P(m), "active", [(t, mm == m) for t, mm in mouth_keys]))
    for side in SIDES:
        for k in (1, 2, 3, 4):
            out.append(curve(P("EyeLidl%s%d" % (side, k)), "active", [(t, lv == k) for t, lv in lid_keys]))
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
        path = P(name)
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
    return body_scale(keys)


def body_scale(keys):
    return curve(P("BodyHolder"), "scale", keys)


def head_rotation(keys):
    return curve(P("HeadHolder"), "rotation", keys)


def tilt(length, amp, cycles=1):
    keys = []
    for i in range(4 * cycles + 1):
        t = length * i / (4 * cycles)
        keys.append((round(t, 3), [0, amp, 0, -amp][i % 4]))
    return head_rotation(keys)


def brows(length, lift):
    out = []
    for side in SIDES:
        x, y = rel("Eyebrow" + side, HEAD_ORIGIN)
        out.append(curve(P("Eyebrow" + side), "position", [(0, x, y + lift), (length, x, y + lift)]))
    return out


def blink_lids(length, at, base=0, closed=4):
    """Eyelid keys: open (base) with a short blink at each time in `at`."""
    keys = [(0, base)]
    for t in at:
        keys += [(t, 2 if base < 2 else base), (t + 0.06, closed), (t + 0.16, 2 if base < 2 else base),
                 (t + 0.22, base)]
    keys.append((length, base))
    return keys


def _at(keys, t):
    """A linear curve's value at time t (keys: [(t, v...)], held before the first and after
    the last key)."""
    if t <= keys[0][0]:
        return list(keys[0][1:])
    for (t0, *a), (t1, *b) in zip(keys, keys[1:]):
        if t0 <= t <= t1:
            k = 0.0 if t1 == t0 else (t - t0) / (t1 - t0)
            return [x + (y - x) * k for x, y in zip(a, b)]
    return list(keys[-1][1:])


def eyes_follow_head(curves):
    """Position, rotation and scale curves that carry both eyes (children of the baby, not of
    the head) as if they sat on the head: the head holder turns around the neck inside the
    body holder, which breathes around the baby's bottom. Sampled at every key of the two."""
    body = next(c for c in curves if c["path"] == P("BodyHolder") and c["property"] == "scale")["keys"]
    head = next(c for c in curves if c["path"] == P("HeadHolder") and c["property"] == "rotation")["keys"]
    times = sorted({k[0] for k in body} | {k[0] for k in head})
    head_at = (HEAD_ORIGIN[0] - BODY_ORIGIN[0], HEAD_ORIGIN[1] - BODY_ORIGIN[1])
    out = []
    for side in SIDES:
        ex, ey = rel("Eye" + side, HEAD_ORIGIN)
        pos, rot, scale = [], [], []
        for t in times:
            sx, sy = _at(body, t)
            (deg,) = _at(head, t)
            r = math.radians(deg)
            hx = head_at[0] + ex * math.cos(r) - ey * math.sin(r)
            hy = head_at[1] + ex * math.sin(r) + ey * math.cos(r)
            pos.append((t, round(BODY_ORIGIN[0] + sx * hx, 2), round(BODY_ORIGIN[1] + sy * hy, 2)))
            rot.append((t, round(deg, 3)))
            scale.append((t, round(sx, 4), round(sy, 4)))
        path = P("Eye" + side)
        out += [curve(path, "position", pos), curve(path, "rotation", rot), curve(path, "scale", scale)]
    return out


def baby_clip(name, length, curves, loop=False, events=()):
    return clip(name, length, curves + eyes_follow_head(curves), loop, events)


def make_anims():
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
        baby_clip("baby_" + st, length, c, loop=True,
             events=[{"time": length, "function": "AnimHappyCompleted"}])
        states.append({"name": st, "clip": "baby_" + st})
    crying = {  # state: (length, mouth keys, eyelid, seconds per tear roll)
        "BabyCryingIdle": (2.4, [(0, "CryMouth0"), (1.2, "CryMouth1")], 2, 1.2),
        "BabyCryingIdle2": (2.0, [(0, "CryMouth1"), (0.5, "CryMouth0"), (1.0, "CryMouth1"),
                                  (1.5, "CryMouth0")], 2, 1.0),
        "BabyCryingIdle3": (2.8, [(0, "CryMouth0"), (2.0, "CryMouth1")], 3, 1.4),
    }
    for st, (length, mouth, lid, roll) in crying.items():
        sob = body_scale([(0, 1, 1), (length * 0.25, 1.02, 0.98), (length * 0.5, 1, 1.01),
                          (length * 0.75, 1.02, 0.98), (length, 1, 1)])
        c = face(mouth, [(0, lid)], tear_curves(length, roll)) + [
            sob, tilt(length, 2, cycles=2)] + brows(length, 8)
        baby_clip("baby_" + st, length, c, loop=True,
             events=[{"time": length, "function": "AnimCryingCompleted"}])
        states.append({"name": st, "clip": "baby_" + st})
    # loud cry with the mouth wide open, eyes squeezed shut, big tears running fast
    c = face([(0, "CryMouth2")], [(0, 4)], tear_curves(1.4, 0.7, size=1.3, loud=True)) + [
        body_scale([(0, 1, 1), (0.25, 1.04, 1.05), (0.9, 1.03, 1.04), (1.4, 1, 1)]),
        head_rotation([(0, 0), (0.3, 6), (0.7, -5), (1.1, 4), (1.4, 0)])] + brows(1.4, 12)
    baby_clip("baby_CryLoud", 1.4, c)
    states.append({"name": "BabyCryOpenMouth", "clip": "baby_CryLoud"})
    # smile: big open smile with a happy bounce
    c = face([(0, "IdleMouth3")], [(0, 0), (0.3, 2), (0.9, 0)]) + [
        body_scale([(0, 1, 1), (0.2, 1.04, 0.97), (0.45, 0.98, 1.05), (0.8, 1, 1), (1.2, 1, 1)]),
        head_rotation([(0, 0), (0.35, 7), (0.8, -3), (1.2, 0)])] + brows(1.2, 6)
    baby_clip("baby_Smile", 1.2, c)
    states.append({"name": "BabySmile", "clip": "baby_Smile"})
    # sleepy: heavy half-closed lids, slow nods
    c = face([(0, "IdleMouth1"), (1.6, "EatMouth2"), (2.4, "IdleMouth1")],
             [(0, 3), (1.0, 4), (1.4, 3), (3.0, 4), (3.3, 3)]) + [
        breathe(4.0, depth=0.03), head_rotation([(0, 0), (1.6, 6), (2.6, 5), (4.0, 0)])] + brows(4, -4)
    baby_clip("baby_Sleepy", 4.0, c, loop=True)
    states.append({"name": "Sleepy", "clip": "baby_Sleepy"})
    c = face([(0, "IdleMouth1")], [(0, 2), (1.2, 3), (2.0, 4), (2.5, 3), (3.5, 2)]) + [
        breathe(3.6, depth=0.03), head_rotation([(0, 0), (1.8, -6), (3.6, 0)])] + brows(3.6, -4)
    baby_clip("baby_Sleepy2", 3.6, c, loop=True)
    states.append({"name": "Sleepy2", "clip": "baby_Sleepy2"})
    c = face([(0, "IdleMouth1")], [(0, 4)]) + [
        breathe(4.5, depth=0.04), head_rotation([(0, 8), (2.25, 10), (4.5, 8)])] + brows(4.5, -4)
    baby_clip("baby_Sleeping", 4.5, c, loop=True)
    states.append({"name": "Sleeping", "clip": "baby_Sleeping"})
    c = face([(0, "IdleMouth3"), (1.0, "IdleMouth1"), (1.6, "IdleMouth3")],
             blink_lids(2.4, [0.7])) + [breathe(2.4, cycles=2), tilt(2.4, 6, cycles=2)] + brows(2.4, 4)
    baby_clip("baby_Bath", 2.4, c, loop=True)
    states.append({"name": "BabyBath", "clip": "baby_Bath"})
    # waiting for the spoon: mouth open wide, little bounces
    c = face([(0, "EatMouth6"), (0.8, "EatMouth2"), (1.0, "EatMouth6")], blink_lids(1.6, [1.2])) + [
        body_scale([(0, 1, 1), (0.4, 1.01, 1.03), (0.8, 1, 1), (1.2, 1.01, 1.03), (1.6, 1, 1)]),
        head_rotation([(0, 0), (0.8, 3), (1.6, 0)])] + brows(1.6, 6)
    baby_clip("baby_WaitEat", 1.6, c, loop=True)
    states.append({"name": "BabyWaitEatAnimation", "clip": "baby_WaitEat"})
    chew = [(0, "EatMouth4")]
    for i in range(1, 8):
        chew.append((i * 0.25, ["EatMouth1", "EatMouth4", "EatMouth2", "EatMouth4"][i % 4]))
    c = face(chew, [(0, 1), (1.0, 2), (1.6, 1)]) + [
        body_scale([(0, 1, 1), (1.0, 1.01, 1.02), (2.0, 1, 1)]),
        head_rotation([(0, 0), (0.5, 2), (1.0, 0), (1.5, 2), (2.0, 0)])] + brows(2, 2)
    baby_clip("baby_Eat", 2.0, c)
    states.append({"name": "BabyEatAnimation", "clip": "baby_Eat"})
    c = face([(0, "MouthBT1")], blink_lids(2.0, [1.3])) + [breathe(2.0), tilt(2.0, 2)] + brows(2, 4)
    baby_clip("baby_BrushWait", 2.0, c, loop=True)
    states.append({"name": "BrushTeethWait", "clip": "baby_BrushWait"})
    c = face([(0, "MouthBT1"), (0.2, "MouthBT2"), (0.4, "MouthBT1"), (0.6, "MouthBT2")],
             [(0, 2)]) + [head_rotation([(0, -2), (0.2, 2), (0.4, -2), (0.6, 2), (0.8, -2)]),
                          breathe(0.8)] + brows(0.8, 4)
    baby_clip("baby_Brushing", 0.8, c, loop=True)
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
