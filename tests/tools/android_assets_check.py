#!/usr/bin/env python3
"""Stages the Android app's assets folder the way the Gradle build does and checks it.

    android_assets_check.py --cooked DIR --out DIR --gradle android/app/build.gradle

- the folder holds at most 5.5 MB (5,500,000 bytes), so the figure holds as art is added;
- no PNG page that has a packed copy: neither one beside its .zpx, nor one that its sheet index
  lists with a packed copy; every page an index lists is there in one of its two forms;
- none of the build machine's files (a build tree's roots.txt) and none of the SVG sources;
- what the staging counts as stored uncompressed is what the Gradle build's noCompress says.
"""
import argparse
import json
import os
import re
import subprocess
import sys

BUDGET = 5_500_000
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
STAGE = os.path.join(REPO, "tools", "stage_android_assets.py")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cooked", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--gradle", required=True)
    args = ap.parse_args()
    run = subprocess.run([sys.executable, STAGE, "--cooked", args.cooked, "--out", args.out,
                          "--budget", str(BUDGET)], capture_output=True, text=True)
    sys.stdout.write(run.stdout)
    if run.returncode != 0:
        sys.exit(run.stderr.strip() or f"the staging exited with {run.returncode}")

    problems = []
    files = []
    for folder, _, names in os.walk(args.out):
        files += [os.path.relpath(os.path.join(folder, n), args.out) for n in names]
    present = set(files)
    for f in sorted(files):
        if f.endswith(".png") and f[:-4] + ".zpx" in present:
            problems.append(f"{f}: a PNG page beside its packed copy")
        if os.path.basename(f) == "roots.txt":
            problems.append(f"{f}: names folders of the build machine")
        if f.startswith("art/") or f.endswith(".svg"):
            problems.append(f"{f}: a picture source, cooked on the build machine")
    indexes = [f for f in files if f.startswith("sheets/") and f.endswith(".json")
               and "." not in os.path.basename(f)[:-5]]
    if not indexes:
        problems.append("no sheet index staged")
    for f in sorted(indexes):
        with open(os.path.join(args.out, f), encoding="utf-8") as fh:
            index = json.load(fh)
        folder = os.path.dirname(f)
        pages, packed = index.get("pages", []), index.get("packed", [])
        for i, page in enumerate(pages):
            png = os.path.join(folder, page)
            zpx = os.path.join(folder, packed[i]) if i < len(packed) else None
            if zpx and png in present:
                problems.append(f"{f}: pages[{i}]: {png} is staged beside its packed copy")
            if png not in present and (not zpx or zpx not in present):
                problems.append(f"{f}: pages[{i}]: neither {png} nor its packed copy is staged")
    total = sum(os.path.getsize(os.path.join(args.out, f)) for f in files)
    if total > BUDGET:
        problems.append(f"{total} bytes staged, more than {BUDGET}")

    # the Gradle build's list of what the package stores as it is
    with open(args.gradle, encoding="utf-8") as fh:
        m = re.search(r'^\s*noCompress\s+(.+)$', fh.read(), re.M)
    gradle_stored = sorted(re.findall(r'"([^"]+)"', m.group(1))) if m else None
    sys.dont_write_bytecode = True
    sys.path.insert(0, os.path.dirname(STAGE))
    import stage_android_assets
    if gradle_stored != sorted(stage_android_assets.STORED):
        problems.append(f"{args.gradle} stores {gradle_stored} uncompressed, the staging counts "
                        f"{sorted(stage_android_assets.STORED)}")

    for p in problems:
        print(p)
    if problems:
        sys.exit(f"{len(problems)} problem(s) in the staged assets")
    print(f"{len(files)} files, {total} of at most {BUDGET} bytes, each page once")


if __name__ == "__main__":
    main()
