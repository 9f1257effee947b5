"""Writes every SVG source of the game's art under assets/art. Run from anywhere:
    python3 tools/art/make_art.py            (writes into <repo>/assets/art)
The cooker (nursery_cook) then turns each folder into a sheet."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import babies  # noqa: E402


def main():
    root = os.path.join(os.path.dirname(os.path.dirname(HERE)), "assets", "art")
    if len(sys.argv) > 1:
        root = sys.argv[1]
    babies.build(root)
    for mod in ("common", "ui", "icons", "badges", "backgrounds", "toys", "particles", "kitchen", "bedroom",
                "menuitems", "bath", "mosquito", "laundry", "care", "parents"):
        try:
            m = __import__(mod)
        except ModuleNotFoundError:
            continue
        m.build(root)
    print("art written to", root)


if __name__ == "__main__":
    main()
