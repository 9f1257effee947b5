#!/usr/bin/env python3
"""Brisk drags in a real window, as a three-year-old makes them: the game runs in a 1920x1080
window on a private X server (Xvfb) and xdotool moves the X pointer: a press on the tool, 3 to 8
motion steps in 0.1 to 0.4 s (each one long: 30 to 240 px), and the release. The steps
before the one tried are played by a scripted input file (--input); the dump at the end says
whether the move counted.

Where to press and where to let go are named by scene objects: a headless run of the same
script up to the moment of the drag dumps where they are then (the right menu has slid in, the
spoon has come), and that dump also shows that the move had not counted before it was made.

    tools/brisk_drags.py [--game build/release/nursery] [--jobs N] [CASE ...]

Each case prints one line: its name, the count before and after, and PASS or FAIL. Exits 1 when
a case fails; without Xvfb or xdotool it says so in one line and exits 77 (skipped).
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
SYNC_AHEAD = 1.5  # seconds of game time from the picture that says "nearly now" to the drag
W, H = 1920, 1080
PX = H / 10  # screen pixels to a world unit (the scenes' cameras are 5 units high each way)

# A point is a list of terms added up: an object's path (its screen position at the drag), a
# path with a leading "-" (taken away), or a pixel offset (dx, dy), y down.
# changing and care: the dirty diaper into the basket, a fresh one on (2 of 6)
CARE_FIRST_TWO = ("5.2 drag @Canvas/Baby/DirtyDiaper @Canvas/Basket/Point 0.3\n"
                  "8.2 drag @Canvas/TopMenu/View/Content/M01_02 @Canvas/Baby/DiaperPlace 0.4\n")
TISSUE_BOX = "Canvas/RightMenu/ButtonsHolder/TissueBox"
TOOTHBRUSH = "Canvas/RightMenu/ButtonsHolder/Toothbrush"
# the spoon carries its origin under the finger: let go where its tip is on the point
SPOON_TIP = ["Canvas/Spoon", "-Canvas/Spoon/TestPoint"]
CASES = {
    # the tissue box's tissue flicked onto the cheek: the count goes from 2 to 3
    "tissue": {
        "scene": "Minigame 4", "seconds": 15,
        "input": CARE_FIRST_TWO,
        "at": 10.5, "press": [TISSUE_BOX], "to": ["Canvas/Baby/CheekPoint"], "steps": 5,
        "time": 0.25, "hold": 0.0, "fill": 3 / 6,
    },
    # after the tissue and the cream, the toothbrush flicked onto the mouth and held there: it
    # brushes to the end (the count reaches 6 of 6)
    "toothbrush": {
        "scene": "Minigame 4", "seconds": 28,
        "input": CARE_FIRST_TWO +
                 f"10.0 drag @{TISSUE_BOX} @Canvas/Baby/CheekPoint 0.5\n"
                 "13.5 tap @Canvas/CreamTube\n"
                 "15.0 drag 700 574 1000 574 0.4\n"
                 "15.5 drag 1000 574 700 574 0.4\n"
                 "16.0 drag 700 574 1000 574 0.4\n"
                 "16.5 drag 1000 574 700 574 0.4\n",
        "at": 18.0, "press": [TOOTHBRUSH], "to": ["Canvas/Baby/MouthPoint"], "steps": 6,
        "time": 0.3, "hold": 7.5, "fill": 6 / 6,
    },
    # the shampoo, once the toy and the soap are done (3 of 7), let go on the middle of the head
    # after half a second's hold: it pours (its drop is on the head, to be rubbed in)
    "shampoo": {
        "scene": "Minigame 2", "seconds": 28,
        "input": "4.5 tap @Canvas/ShowerTap\n"
                 "12.0 drag @Canvas/TopMenu/View/Content/Duck @Canvas/BathWater/ToyPlace 1.2\n"
                 "15.5 down @Canvas/Soap\n" + "".join(  # the soap rubbed to and fro for 6 s
                     f"{15.6 + 0.05 * i:.2f} move {860 + (i % 20) * 10 if i % 40 < 20 else 1060 - (i % 20) * 10} 630\n"
                     for i in range(120)) + "21.7 up 960 630\n",
        "at": 23.5, "press": ["Canvas/Shampoo", (40, -20)], "to": ["Canvas/ShampooDrop", (-10, -13)],
        "steps": 4, "time": 0.25, "hold": 0.5, "fill": 3 / 7, "shown": "Canvas/ShampooDrop",
    },
    # an apple thrown 3 units past the blender's drop point (it comes to rest inside the
    # blender's catch radius): it goes in and is gone from the table
    "fruit": {
        "scene": "Minigame 5A", "seconds": 6,
        "input": "",
        "at": 3.0, "press": ["Canvas/Fruit1"], "to": ["Canvas/Blender/Jug/DropPoint", (-3 * PX, 0)],
        "steps": 4, "time": 0.3, "hold": 0.0, "gone": "Canvas/Fruit1",
    },
    # the blender meal's spoon swiped from its rest to the bowl (let go there: it dips) and from
    # its rest to the mouth (let go there: it feeds), five spoonfuls, each swipe 0.3 s: the
    # baby is fed (4 of 5)
    "spoon": {
        "scene": "Minigame 5A", "seconds": 36,
        "input": "3.8 drag @Canvas/Fruit1 @Canvas/Blender/Jug/DropPoint 0.5\n"
                 "5.3 drag @Canvas/Fruit2 @Canvas/Blender/Jug/DropPoint 0.5\n"
                 "6.8 drag @Canvas/Fruit3 @Canvas/Blender/Jug/DropPoint 0.5\n"
                 "9.5 tap @Canvas/Blender/Button\n"
                 "14.2 drag @Canvas/Blender/Jug @Canvas/JugPourPoint 0.5\n",
        "at": 21.0, "press": ["Canvas/Spoon"],
        "to": [["Canvas/BowlPoint"] + SPOON_TIP, ["Canvas/MouthPoint"] + SPOON_TIP],
        "steps": 4, "time": 0.3, "hold": 0.0, "repeat": 10, "every": 1.2, "fill": 4 / 5,
    },
}


class Skip(Exception):
    pass


def need(prog):
    path = shutil.which(prog)
    if not path:
        raise Skip(f"{prog} is not installed")
    return path


def start_x():
    """A private X server; Xvfb picks a free display and writes its number to us."""
    r, w = os.pipe()
    xvfb = subprocess.Popen([need("Xvfb"), "-displayfd", str(w), "-screen", "0", f"{W}x{H}x24",
                             "-nolisten", "tcp"], pass_fds=(w,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    with os.fdopen(r, "rb") as f:
        while not number.endswith(b"\n"):
            c = f.read(1)
            if not c:
                break
            number += c
    if not number.strip():
        xvfb.kill()
        raise Skip("Xvfb did not come up")
    return xvfb, ":" + number.decode().strip()


def window_of(display, pid, timeout=20.0):
    env = dict(os.environ, DISPLAY=display)
    end = time.time() + timeout
    while time.time() < end:
        r = subprocess.run([need("xdotool"), "search", "--onlyvisible", "--pid", str(pid)],
                           env=env, capture_output=True, text=True)
        ids = r.stdout.split()
        if ids:
            return ids[-1]
        time.sleep(0.1)
    return None


def xdo(display, *args):
    subprocess.run([need("xdotool"), *map(str, args)], env=dict(os.environ, DISPLAY=display),
                   check=True)


def find(dump, want):
    def walk(o, path):
        p = f"{path}/{o['name']}" if path else o["name"]
        if p == want:
            return o
        for c in o.get("children", []):
            r = walk(c, p)
            if r is not None:
                return r
        return None
    for o in dump.get("objects", []):
        r = walk(o, "")
        if r is not None:
            return r
    return None


def fill_of(dump):
    bar = find(dump, "Canvas/ProgressBar/Fill")
    return bar.get("fill") if bar else None


def game_args(game, case, tmp, seconds):
    return [game, "--size", f"{W}x{H}", "--scene", case["scene"], "--slot", "0", "--baby", "2",
            "--seed", "1", "--seconds", str(seconds), "--data-dir", os.path.join(tmp, "data"),
            "--log", os.path.join(tmp, "run.log"), "--dump", os.path.join(tmp, "dump.json"),
            "--input", os.path.join(tmp, "input.txt")]


def dump_at(game, case, tmp):
    """The scene as it stands when the drag is made (a headless run up to then)."""
    subprocess.run(game_args(game, case, tmp, case["at"]) + ["--headless"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    with open(os.path.join(tmp, "dump.json")) as f:
        return json.load(f)


def point(dump, terms, camera):
    x = y = 0.0
    for t in terms:
        if isinstance(t, tuple):
            x, y = x + t[0], y + t[1]
            continue
        sign, path = (-1, t[1:]) if t.startswith("-") else (1, t)
        o = find(dump, path)
        if o is None:
            raise ValueError(f"no {path} in the scene at the drag")
        wx, wy = o["position"]
        x += sign * (W / 2 + (wx - camera[0]) * PX)
        y += sign * (H / 2 - (wy - camera[1]) * PX)
    return round(x), round(y)


def counted(case, dump):
    """Whether the move shows in this dump (its count reached, its object gone or shown)."""
    ok = True
    if "fill" in case:
        fill = fill_of(dump)
        ok = ok and fill is not None and abs(fill - case["fill"]) < 0.01
    if "gone" in case:
        ok = ok and find(dump, case["gone"]) is None
    if "shown" in case:
        ok = ok and (find(dump, case["shown"]) or {}).get("active", False)
    return ok


def brisk(display, win, press, to, steps, seconds):
    """A press, `steps` even motion steps in `seconds` (each a long one), no release."""
    xdo(display, "mousemove", "--window", win, *press, "mousedown", "1")
    for i in range(1, steps + 1):
        time.sleep(seconds / steps)
        xdo(display, "mousemove", "--window", win,
            round(press[0] + (to[0] - press[0]) * i / steps), round(press[1] + (to[1] - press[1]) * i / steps))


def run(name, case, game):
    tmp = tempfile.mkdtemp(prefix="brisk_")
    xvfb = None
    try:
        with open(os.path.join(tmp, "input.txt"), "w") as f:
            f.write(case["input"])
        before = dump_at(game, case, tmp)
        cam = find(before, "Main Camera")["position"]
        press = point(before, case["press"], cam)
        targets = case["to"] if isinstance(case["to"][0], list) else [case["to"]]
        targets = [point(before, t, cam) for t in targets]
        if counted(case, before):
            return f"{name}: FAIL (it shows as counted before the drag)", False

        xvfb, display = start_x()
        # the game's own clock, which a loaded machine slows: a picture it takes shortly before
        # the drag says when that moment has come
        sync = os.path.join(tmp, "sync.png")
        game_p = subprocess.Popen(game_args(game, case, tmp, case["seconds"]) +
                                  ["--screenshot", f"{case['at'] - SYNC_AHEAD}:{sync}"],
                                  env=dict(os.environ, DISPLAY=display), stdout=subprocess.DEVNULL,
                                  stderr=open(os.path.join(tmp, "err.txt"), "w"))
        win = window_of(display, game_p.pid)
        end = time.time() + case["at"] + 60
        while win and not os.path.exists(sync) and time.time() < end and game_p.poll() is None:
            time.sleep(0.01)
        if not win or not os.path.exists(sync):
            game_p.kill()
            return f"{name}: FAIL (no window, or the game never came to the drag)", False
        t0 = time.time() + SYNC_AHEAD
        for k in range(case.get("repeat", 1)):
            time.sleep(max(0.0, t0 + k * case.get("every", 0) - time.time()))
            brisk(display, win, press, targets[k % len(targets)], case["steps"], case["time"])
            time.sleep(case["hold"])
            xdo(display, "mouseup", "1")
        game_p.wait(timeout=case["seconds"] + 60)
        with open(os.path.join(tmp, "dump.json")) as f:
            after = json.load(f)
        ok = counted(case, after)
        how = f"{case['steps']} steps in {case['time']} s" + (f", held {case['hold']} s" if case["hold"] else "")
        seen = []
        if "fill" in case:
            seen.append(f"progress {fill_of(before):.3f} -> {fill_of(after):.3f} (wanted {case['fill']:.3f})")
        if "gone" in case:
            seen.append(f"{case['gone']} gone: {find(after, case['gone']) is None}")
        if "shown" in case:
            seen.append(f"{case['shown']} shown: {(find(after, case['shown']) or {}).get('active', False)}")
        return (f"{name} ({case['scene']}, from {press} to {targets[0]}, {how}): {', '.join(seen)} "
                f"{'PASS' if ok else 'FAIL'}"), ok
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(tmp, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default="build/release/nursery")
    # side by side the windows share the machine: slower frames let a thrown item catch up
    # with the finger before it is let go
    ap.add_argument("--jobs", type=int, default=1, help="cases played side by side")
    ap.add_argument("cases", nargs="*", default=list(CASES))
    a = ap.parse_args()
    try:
        need("Xvfb"), need("xdotool")
    except Skip as s:
        print(f"brisk_drags: skipped: {s}")
        sys.exit(SKIPPED)
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.jobs)) as pool:
        try:
            results = list(pool.map(lambda n: run(n, CASES[n], a.game), a.cases))
        except Skip as s:
            print(f"brisk_drags: skipped: {s}")
            sys.exit(SKIPPED)
    for line, _ in results:
        print(line)
    sys.exit(0 if all(ok for _, ok in results) else 1)


if __name__ == "__main__":
    main()
