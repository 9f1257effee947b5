#!/usr/bin/env python3
"""Checks that the committed pictures under assets/art are what tools/art/make_art.py writes:
runs it into a temporary folder and lists every picture it writes that is missing from
assets/art or differs from it (exit 1 if there is one). Pictures in assets/art that no
generator writes (hand-drawn ones, layout and pivot files) are left alone.
    python3 tools/art/check_art.py"""
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(os.path.dirname(os.path.dirname(HERE)), "assets", "art")


def main():
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([sys.executable, "-B", os.path.join(HERE, "make_art.py"), tmp], check=True,
                       stdout=subprocess.DEVNULL)
        problems, count = [], 0
        for d, _, files in os.walk(tmp):
            for f in sorted(files):
                count += 1
                rel = os.path.relpath(os.path.join(d, f), tmp)
                committed = os.path.join(ART, rel)
                if not os.path.exists(committed):
                    problems.append("missing from the repository: assets/art/" + rel)
                elif not filecmp.cmp(os.path.join(d, f), committed, shallow=False):
                    problems.append("differs from what make_art.py writes: assets/art/" + rel)
    for p in sorted(problems):
        print(p)
    if problems:
        print("%d picture(s) out of date: run python3 tools/art/make_art.py" % len(problems))
        return 1
    print("all %d generated pictures are up to date" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
