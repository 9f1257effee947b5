#!/usr/bin/env python3
"""Stages the Android app's assets folder: what the APK's assets/ holds, as the game reads it.

    stage_android_assets.py --cooked DIR --out DIR [--budget BYTES]

The folder is the repository's source assets (scenes, prefabs, animations, texts, font; not the
SVG art, which is cooked on the build machine) and the cooked sheets and sounds of DIR (the host
build's build/host/assets, or any build's own assets folder). Each sheet page goes in once: a
page that has a packed copy (.zpx, what the game decodes) ships without its PNG. A build tree's
roots.txt names folders of the build machine and stays out. The JSON files go in without the
indentation they are written with (the same values, keys in the same order, numbers written
back to the same doubles): the game parses them the same, and a phone holds less.

The Gradle build (android/app/build.gradle, task stageAssets) runs this script; the test suite
runs it on its own and checks the folder. It prints one line: how many files, their bytes, and
their bytes in the package, where the text files are deflated (STORED below lists what the
package keeps as it is: the app's androidResources.noCompress). With --budget it fails when the
folder holds more bytes than that.
"""
import argparse
import json
import os
import shutil
import sys
import zlib

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(REPO, "assets")

# Kept uncompressed in the package: compressed already (pictures, packed pages, sounds), or
# read through a stream that seeks (the font, which FreeType reads piece by piece). Everything
# else (the JSON and text files) is read whole by the game and is deflated.
STORED = ("png", "zpx", "ogg", "ttf", "otf")

# source folders that are not assets of the app
SOURCE_LEFT_OUT = {"art"}
# build files of a cooked folder that are not assets of the app
COOKED_LEFT_OUT = {"roots.txt"}


def packed_pngs(cooked):
    """The PNG pages (paths relative to `cooked`) whose sheet index names a packed copy."""
    out = set()
    sheets = os.path.join(cooked, "sheets")
    for folder, _, files in os.walk(sheets):
        for name in files:
            stem, ext = os.path.splitext(name)
            # an index is "Name.json"; "Name.layout.json" and the like ride along beside it
            if ext != ".json" or "." in stem:
                continue
            index_file = os.path.join(folder, name)
            try:
                with open(index_file, encoding="utf-8") as f:
                    index = json.load(f)
            except (OSError, ValueError) as e:
                sys.exit(f"{index_file}: not a readable sheet index ({e})")
            pages = index.get("pages") or []
            packed = index.get("packed") or []
            for i, page in enumerate(pages):
                if i < len(packed) and packed[i] and \
                        os.path.isfile(os.path.join(folder, packed[i])):
                    out.add(os.path.relpath(os.path.join(folder, page), cooked))
    return out


def _no_duplicate_keys(pairs):
    keys = [k for k, _ in pairs]
    if len(keys) != len(set(keys)):
        dup = sorted({k for k in keys if keys.count(k) > 1})[0]
        raise ValueError(f"the key {dup!r} appears twice in one object")
    return dict(pairs)


def _no_constant(name):
    raise ValueError(f"{name} is not a JSON number")


def compact_json(path):
    """The text of a JSON file without its indentation and line breaks, as UTF-8 bytes.

    Only the white space between tokens goes: strings stay as they are (non-ASCII as UTF-8),
    keys in their order, every number as the same integer or the same double. What a JSON parser
    would not read the same (a key twice in one object, NaN, a string that is not Unicode) stops
    the staging with the file's name."""
    try:
        with open(path, encoding="utf-8") as f:
            value = json.load(f, object_pairs_hook=_no_duplicate_keys, parse_constant=_no_constant)
        return json.dumps(value, ensure_ascii=False, separators=(",", ":"),
                          allow_nan=False).encode("utf-8")
    except (OSError, ValueError) as e:
        sys.exit(f"{path}: not staged: {e}")


def copy_tree(src, out, rel, left_out):
    """Copies the files below src/rel into out/rel, but not those whose path is in left_out; a
    JSON file goes in compact."""
    copied = []
    for folder, dirs, files in os.walk(os.path.join(src, rel)):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            r = os.path.relpath(path, src)
            if r in left_out:
                continue
            dest = os.path.join(out, r)
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            if name.endswith(".json"):
                with open(dest, "wb") as f:
                    f.write(compact_json(path))
            else:
                shutil.copyfile(path, dest)
            copied.append(r)
    return copied


def stage(cooked, out):
    if not os.path.isdir(os.path.join(cooked, "sheets")) or \
            not os.path.isdir(os.path.join(cooked, "sounds")):
        sys.exit(f"{cooked}: no cooked sheets and sounds (build the host preset: "
                 "cmake --preset host && cmake --build build/host)")
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    files = []
    for name in sorted(os.listdir(SOURCE)):
        if name in SOURCE_LEFT_OUT:
            continue
        if os.path.isdir(os.path.join(SOURCE, name)):
            files += copy_tree(SOURCE, out, name, set())
    left_out = packed_pngs(cooked) | COOKED_LEFT_OUT
    for name in sorted(os.listdir(cooked)):
        if name in COOKED_LEFT_OUT:
            continue
        if os.path.isdir(os.path.join(cooked, name)):
            files += copy_tree(cooked, out, name, left_out)
    return files


def in_package(path):
    """The bytes a file takes in the package: as it is when stored, else deflated."""
    with open(path, "rb") as f:
        data = f.read()
    if path.rsplit(".", 1)[-1].lower() in STORED:
        return len(data)
    return min(len(data), len(zlib.compress(data, 9)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--cooked", required=True, help="the cooked assets (sheets, sounds)")
    ap.add_argument("--out", required=True, help="the folder to stage (emptied first)")
    ap.add_argument("--budget", type=int, help="fail when the folder holds more bytes")
    args = ap.parse_args()
    files = stage(args.cooked, args.out)
    raw = sum(os.path.getsize(os.path.join(args.out, f)) for f in files)
    packed = sum(in_package(os.path.join(args.out, f)) for f in files)
    print(f"{args.out}: {len(files)} files, {raw} bytes ({packed} in the package)")
    if args.budget is not None and raw > args.budget:
        sys.exit(f"{args.out}: {raw} bytes, more than the {args.budget} the app's assets may take")


if __name__ == "__main__":
    main()
