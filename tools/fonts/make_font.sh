#!/bin/sh
# Makes assets/fonts/NurseryFont.otf: the glyphs the game shows (every text of the language
# table and of the scene files, printable ASCII and common Chinese punctuation), cut out of
# Noto Sans CJK SC Bold. Run again after adding texts: sh tools/fonts/make_font.sh
set -e
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SRC=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
SC=2   # face number of "Noto Sans CJK SC Bold" inside the collection
OUT="$ROOT/assets/fonts/NurseryFont.otf"
CHARS=$(mktemp)
trap 'rm -f "$CHARS"' EXIT

/usr/bin/python3 - "$ROOT" "$CHARS" <<'PY'
import glob, json, os, sys
root, out = sys.argv[1], sys.argv[2]
chars = set(chr(c) for c in range(0x20, 0x7F))
chars.update("，。！？：；、（）《》“”‘’…—·～")
with open(os.path.join(root, "assets/resources/My/lang.txt"), encoding="utf-8") as fh:
    for line in fh.read().split("\n"):
        chars.update("".join(line.split("=")[1:3]).replace("@@", ""))
def walk(node):
    if isinstance(node, dict):
        for k, v in node.items():
            if k == "text" and isinstance(v, str):
                chars.update(v)
            else:
                walk(v)
    elif isinstance(node, list):
        for v in node:
            walk(v)
for f in glob.glob(os.path.join(root, "assets/scenes/*.json")) + glob.glob(os.path.join(root, "assets/prefabs/*.json")):
    with open(f, encoding="utf-8") as fh:
        walk(json.load(fh))
chars.discard("\n")
with open(out, "w", encoding="utf-8") as fh:
    fh.write("".join(sorted(chars)))
PY

/usr/bin/python3 -m fontTools.subset "$SRC" --font-number=$SC --text-file="$CHARS" \
    --layout-features='*' --name-IDs='*' --output-file="$OUT"
echo "wrote $OUT ($(wc -c < "$OUT") bytes, $(wc -m < "$CHARS") characters)"
