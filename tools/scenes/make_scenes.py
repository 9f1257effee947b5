#!/usr/bin/env python3
"""Writes the game's scenes, prefabs and animations (assets/scenes, assets/prefabs, assets/anims).

    python3 tools/scenes/make_scenes.py [--nursery BINARY] [--out DIR] [--check] [--only-existing]

The kit (kit.py, anim.py) builds objects and widgets and turns references to objects into paths;
pieces.py and baby.py hold the shared prefabs; scene/ has one module per scene.
Canvas units: 1080 high, 1440..2340 wide, y up, 108 per world unit.

Every component type is checked against the classes the game registers, asked from the game
itself (`nursery --list-classes`; the binary is build/release/nursery unless --nursery names
another). --out writes below DIR instead of assets/. --check writes into a temporary folder and
compares with the committed files: it lists every file that differs, is missing or is left
over, and fails if there is one. --only-existing leaves out components whose class is not
compiled yet (for looking at scenes while scripts are being written; never commit that output).
"""
import argparse
import filecmp
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import anim  # noqa: E402
import baby  # noqa: E402,F401  (registers the Baby prefab)
import kit  # noqa: E402
import pieces  # noqa: E402
import scene  # noqa: E402

FOLDERS = ("scenes", "prefabs", "anims")


def game_classes(binary):
    if not os.path.isfile(binary):
        sys.exit("make_scenes: no game binary at %s (build it first, or pass --nursery PATH)" % binary)
    out = subprocess.run([binary, "--list-classes"], capture_output=True, text=True, check=True)
    return set(out.stdout.split())


def generate():
    """Every file as {relative path: text}."""
    files = {}
    for mod in scene.ALL:
        path = "scenes/%s.json" % mod.NAME
        files[path] = kit.dump(kit.scene_json(mod.build(), path))
    for name in kit.PREFABS:
        files["prefabs/%s.json" % name] = kit.dump(kit.prefab_json(name))
    baby.make_anims()
    pieces.make_anims()
    for mod in scene.ALL:  # a scene's own animations
        if hasattr(mod, "make_anims"):
            mod.make_anims()
    for name, data in anim.ANIMS.items():
        files["anims/" + name] = kit.dump(data)
    return files


def write(files, root):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(text)


def compare(generated_root, committed_root, files):
    """Problems (one line each) between freshly generated files and the committed ones."""
    problems = []
    for rel in sorted(files):
        committed = os.path.join(committed_root, rel)
        if not os.path.exists(committed):
            problems.append("missing from the repository: assets/" + rel)
        elif not filecmp.cmp(os.path.join(generated_root, rel), committed, shallow=False):
            problems.append("differs from what the generator writes: assets/" + rel)
    for folder in FOLDERS:
        d = os.path.join(committed_root, folder)
        for f in sorted(os.listdir(d)) if os.path.isdir(d) else ():
            if folder + "/" + f not in files:
                problems.append("not written by the generator: assets/%s/%s" % (folder, f))
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--nursery", default=os.path.join(kit.ROOT, "build", "release", "nursery"))
    ap.add_argument("--out", default=kit.ASSETS)
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--only-existing", action="store_true")
    args = ap.parse_args()
    kit.CLASSES = game_classes(args.nursery)
    kit.ONLY_EXISTING = args.only_existing
    try:
        files = generate()
    except kit.KitError as e:
        sys.exit("make_scenes: %s" % e)
    if args.check:
        with tempfile.TemporaryDirectory() as tmp:
            write(files, tmp)
            problems = compare(tmp, kit.ASSETS, files)
        for p in problems:
            print(p)
        if problems:
            print("%d scene file(s) out of date: run python3 tools/scenes/make_scenes.py" % len(problems))
            return 1
        print("all %d scene, prefab and animation files are up to date" % len(files))
        return 0
    write(files, args.out)
    n = {f: sum(1 for k in files if k.startswith(f + "/")) for f in FOLDERS}
    print("wrote %d scenes, %d prefabs, %d animation files" % (n["scenes"], n["prefabs"], n["anims"]))
    if kit.DROPPED:
        print("left out (class not compiled yet): " + ", ".join(sorted(kit.DROPPED)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
