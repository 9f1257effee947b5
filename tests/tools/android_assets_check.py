#!/usr/bin/env python3
"""Stages the Android app's assets folder the way the Gradle build does and checks it.

    android_assets_check.py --cooked DIR --out DIR --gradle android/app/build.gradle

- the folder holds at most 5.5 MB (5,500,000 bytes), so the figure holds as art is added;
- no PNG page that has a packed copy: neither one beside its .zpx, nor one that its sheet index
  lists with a packed copy; every page an index lists is there in one of its two forms;
- none of the build machine's files (a build tree's roots.txt) and none of the SVG sources;
- every JSON file is staged compact (no indentation, no line breaks) and holds exactly what its
  source holds: the same keys in the same order, the same strings, each number the same integer
  or the same double (1 and 1.0 differ);
- what the staging counts as stored uncompressed is what the Gradle build's noCompress says;
- a JSON file that a parser would not read the same once compact (a key twice in one object,
  NaN, a lone surrogate) or not JSON at all stops the staging with one line naming the file.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

BUDGET = 5_500_000
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
STAGE = os.path.join(REPO, "tools", "stage_android_assets.py")


def same_json(a, b):
    """Whether two parsed JSON values are the same: type by type, keys in order."""
    if type(a) is not type(b):
        return False
    if isinstance(a, dict):
        return list(a) == list(b) and all(same_json(a[k], b[k]) for k in a)
    if isinstance(a, list):
        return len(a) == len(b) and all(same_json(x, y) for x, y in zip(a, b))
    return a == b


def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f, object_pairs_hook=lambda pairs: dict(pairs))


# file text -> what the staging's one line says about it
BAD_JSON = [
    ('{"a": 1, "b": 2, "a": 3}', "the key 'a' appears twice"),
    ('{"a": NaN}', "NaN is not a JSON number"),
    ('{"a": "\\ud800"}', "surrogate"),
    ('{"a": 1,}', "Expecting property name"),
]


def bad_json_stops_the_staging(problems):
    for text, why in BAD_JSON:
        with tempfile.TemporaryDirectory() as tmp:
            cooked = os.path.join(tmp, "cooked")
            os.makedirs(os.path.join(cooked, "sounds"))
            os.makedirs(os.path.join(cooked, "sheets"))
            bad = os.path.join(cooked, "sheets", "Bad.layout.json")
            with open(bad, "w", encoding="utf-8") as fh:
                fh.write(text)
            run = subprocess.run([sys.executable, STAGE, "--cooked", cooked,
                                  "--out", os.path.join(tmp, "out")],
                                 capture_output=True, text=True)
            said = run.stderr.strip()
            if run.returncode == 0 or len(said.splitlines()) != 1 or bad not in said or why not in said:
                problems.append(f"staging {text!r}: exit {run.returncode}, said {said!r}")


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
    # each staged JSON file against its source (the repository's assets, else the cooked folder)
    for f in sorted(x for x in files if x.endswith(".json")):
        staged = os.path.join(args.out, f)
        source = os.path.join(REPO, "assets", f)
        if not os.path.isfile(source):
            source = os.path.join(args.cooked, f)
        if not os.path.isfile(source):
            problems.append(f"{f}: staged, but in neither assets/ nor {args.cooked}")
            continue
        with open(staged, "rb") as fh:
            text = fh.read()
        # the text outside the strings (escaped backslashes and quotes taken out first)
        outside = b"".join(text.replace(b'\\\\', b"").replace(b'\\"', b"").split(b'"')[0::2])
        if any(c in outside for c in b" \n\r\t"):
            problems.append(f"{f}: staged with white space between its values")
        if not same_json(load_json(staged), load_json(source)):
            problems.append(f"{f}: the staged file does not hold what {source} holds")
    total = sum(os.path.getsize(os.path.join(args.out, f)) for f in files)
    if total > BUDGET:
        problems.append(f"{total} bytes staged, more than {BUDGET}")

    bad_json_stops_the_staging(problems)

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
