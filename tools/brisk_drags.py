#!/usr/bin/env python3
"""Brisk drags in a real window, as a three-year-old makes them: the game runs in a 1920x1080
window on a private X server (Xvfb) and xdotool moves the X pointer: a press on the tool, 3 to 8
motion steps in 0.1 to 0.4 s (each one long: 30 to 240 px), and the release. The steps
before the one tried are played by a scripted input file (--input); the progress bar in the dump
at the end says whether the move counted.

    tools/brisk_drags.py [--game build/release/nursery] [CASE ...]

Each case prints one line: its name, the progress bar before and after, and PASS or FAIL.
Exits 1 when a case fails. Needs Xvfb and xdotool.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

# Screen coordinates are the window's (1920x1080, y down).
# changing and care: the dirty diaper into the basket, a fresh one on (2 of 6)
CARE_FIRST_TWO = ("5.2 drag @Canvas/Baby/DirtyDiaper @Canvas/Basket/Point 0.3\n"
                  "8.2 drag @Canvas/TopMenu/View/Content/M01_02 @Canvas/Baby/DiaperPlace 0.4\n")
CASES = {
    # the tissue box's tissue flicked onto the cheek: the count goes from 2 to 3
    "tissue": {
        "scene": "Minigame 4", "baby": "2", "seconds": 15,
        "input": CARE_FIRST_TWO,
        "at": 10.5, "press": (1810, 390), "to": (909, 580), "steps": 5, "time": 0.25,
        "hold": 0.0, "fill": 3 / 6,
    },
    # after the tissue and the cream, the toothbrush flicked onto the mouth and held there: it
    # brushes to the end (the count reaches 6 of 6)
    "toothbrush": {
        "scene": "Minigame 4", "baby": "2", "seconds": 28,
        "input": CARE_FIRST_TWO +
                 "10.0 drag 1810 390 909 580 0.5\n"
                 "13.5 tap @Canvas/CreamTube\n"
                 "15.0 drag 700 574 1000 574 0.4\n"
                 "15.5 drag 1000 574 700 574 0.4\n"
                 "16.0 drag 700 574 1000 574 0.4\n"
                 "16.5 drag 1000 574 700 574 0.4\n",
        "at": 18.0, "press": (1810, 690), "to": (850, 567), "steps": 6, "time": 0.3,
        "hold": 7.5, "fill": 6 / 6,
    },
    # the shampoo, once the toy and the soap are done (3 of 7), let go on the middle of the head
    # after half a second's hold: it pours (its drop is on the head, to be rubbed in)
    "shampoo": {
        "scene": "Minigame 2", "baby": "2", "seconds": 28,
        "input": "4.5 tap @Canvas/ShowerTap\n"
                 "12.0 drag @Canvas/TopMenu/View/Content/Duck @Canvas/BathWater/ToyPlace 1.2\n"
                 "15.5 down @Canvas/Soap\n" + "".join(  # the soap rubbed to and fro for 6 s
                     f"{15.6 + 0.05 * i:.2f} move {860 + (i % 20) * 10 if i % 40 < 20 else 1060 - (i % 20) * 10} 630\n"
                     for i in range(120)) + "21.7 up 960 630\n",
        "at": 23.5, "press": (1560, 410), "to": (950, 395), "steps": 4, "time": 0.25,
        "hold": 0.5, "fill": 3 / 7, "active": "Canvas/ShampooDrop",
    },
    # an apple thrown just past the blender's drop point: it goes in (and is gone from the
    # table; the fruits count together, with the blending)
    "fruit": {
        "scene": "Minigame 5A", "baby": "2", "seconds": 6,
        "input": "",
        "at": 3.0, "press": (1360, 705), "to": (856, 360), "steps": 4, "time": 0.3,
        "hold": 0.0, "fill": 0.0, "gone": "Canvas/Fruit1",
    },
    # the blender meal's spoon swiped from its rest to the bowl (let go there: it dips) and from
    # its rest to the mouth (let go there: it feeds), five spoonfuls, each swipe 0.3 s: the
    # baby is fed (4 of 5)
    "spoon": {
        "scene": "Minigame 5A", "baby": "2", "seconds": 36,
        "input": "3.8 drag @Canvas/Fruit1 @Canvas/Blender/Jug/DropPoint 0.5\n"
                 "5.3 drag @Canvas/Fruit2 @Canvas/Blender/Jug/DropPoint 0.5\n"
                 "6.8 drag @Canvas/Fruit3 @Canvas/Blender/Jug/DropPoint 0.5\n"
                 "9.5 tap @Canvas/Blender/Button\n"
                 "14.2 drag @Canvas/Blender/Jug @Canvas/JugPourPoint 0.5\n",
        "at": 21.0, "press": (875, 710), "to": [(761, 660), (631, 468)], "steps": 4,
        "time": 0.3, "hold": 0.0, "repeat": 10, "every": 1.2, "fill": 4 / 5,
    },
}


def need(prog):
    path = shutil.which(prog)
    if not path:
        sys.exit(f"brisk_drags: {prog} is not installed")
    return path


def start_x():
    for n in range(140, 200):
        if os.path.exists(f"/tmp/.X{n}-lock"):
            continue
        xvfb = subprocess.Popen([need("Xvfb"), f":{n}", "-screen", "0", "1920x1080x24", "-nolisten",
                                 "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.8)
        if xvfb.poll() is None:
            return xvfb, f":{n}"
    sys.exit("brisk_drags: no free X display")


def window_of(display, pid, timeout=20.0):
    env = dict(os.environ, DISPLAY=display)
    end = time.time() + timeout
    while time.time() < end:
        r = subprocess.run([need("xdotool"), "search", "--pid", str(pid)], env=env,
                           capture_output=True, text=True)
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


def brisk(display, win, press, to, steps, seconds):
    """A press, `steps` even motion steps in `seconds` (each a long one), no release."""
    xdo(display, "mousemove", "--window", win, *press, "mousedown", "1")
    for i in range(1, steps + 1):
        time.sleep(seconds / steps)
        xdo(display, "mousemove", "--window", win,
            round(press[0] + (to[0] - press[0]) * i / steps), round(press[1] + (to[1] - press[1]) * i / steps))


def run(name, case, game):
    xvfb, display = start_x()
    tmp = tempfile.mkdtemp(prefix="brisk_")
    try:
        with open(os.path.join(tmp, "input.txt"), "w") as f:
            f.write(case["input"])
        args = [game, "--size", "1920x1080", "--scene", case["scene"], "--slot", "0", "--baby",
                case["baby"], "--seconds", str(case["seconds"]), "--data-dir", os.path.join(tmp, "data"),
                "--log", os.path.join(tmp, "run.log"), "--dump", os.path.join(tmp, "dump.json"),
                "--input", os.path.join(tmp, "input.txt")]
        game_p = subprocess.Popen(args, env=dict(os.environ, DISPLAY=display),
                                  stdout=subprocess.DEVNULL, stderr=open(os.path.join(tmp, "err.txt"), "w"))
        win = window_of(display, game_p.pid)
        if not win:
            print(f"{name}: FAIL (no window)")
            return False
        t0 = time.time()
        for k in range(case.get("repeat", 1)):
            at = case["at"] + k * case.get("every", 0)
            time.sleep(max(0.0, at - (time.time() - t0)))
            to = case["to"][k % len(case["to"])] if isinstance(case["to"], list) else case["to"]
            brisk(display, win, case["press"], to, case["steps"], case["time"])
            time.sleep(case["hold"])
            xdo(display, "mouseup", "1")
        game_p.wait(timeout=case["seconds"] + 60)
        with open(os.path.join(tmp, "dump.json")) as f:
            dump = json.load(f)
        fill = fill_of(dump)
        ok = fill is not None and abs(fill - case["fill"]) < 0.01
        if "gone" in case:
            ok = ok and find(dump, case["gone"]) is None
        if "active" in case:
            ok = ok and (find(dump, case["active"]) or {}).get("active", False)
        steps = f"{case['steps']} steps in {case['time']} s" + (f", held {case['hold']} s" if case["hold"] else "")
        gone = f", {case['gone']} gone: {find(dump, case['gone']) is None}" if "gone" in case else ""
        if "active" in case:
            gone += f", {case['active']} shown: {(find(dump, case['active']) or {}).get('active', False)}"
        print(f"{name} ({case['scene']}, {steps}): progress {fill} (wanted {case['fill']:.3f}){gone} "
              f"{'PASS' if ok else 'FAIL'}")
        return ok
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(tmp, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default="build/release/nursery")
    ap.add_argument("cases", nargs="*", default=list(CASES))
    a = ap.parse_args()
    ok = all([run(n, CASES[n], a.game) for n in a.cases])
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
