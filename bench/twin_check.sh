#!/bin/sh
# The start-up benchmark's twin draws the game's very first frame: for each scene, the game's
# first frame is logged and saved, the log becomes the twin's call list (each file found in the
# asset folders, the build's first), and the twin, drawing it, must match the game's picture
# pixel for pixel (labels rendered, pages decoded, the same calls); it also starts the music the
# game started. Usage: twin_check.sh GAME TWIN BUILD_ASSETS SOURCE_ASSETS
set -eu
game=$1 twin=$2 built=$3 source=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for scene in HomeScene "Minigame 8" SelectMinigame; do
    "$game" --headless --size 1280x720 --seconds 0.001 --render-all --scene "$scene" \
        --data-dir "$dir/data" --log "$dir/log" --screenshot "0:$dir/game.png" >/dev/null 2>&1
    grep '^first frame: ' "$dir/log" | grep -v '^first frame: pages' | sed 's/^first frame: //' |
        awk -v B="$built" -v S="$source" '
            $1 == "draw" || $1 == "font" || $1 == "stream" {
                p = B "/" $2
                if (system("test -f \"" p "\"") != 0) p = S "/" $2
                $2 = p
            }
            { print }' >"$dir/calls"
    if [ "$scene" = HomeScene ]; then  # its title and age labels, and the music
        grep -q '^text ' "$dir/calls" || { echo "$scene: the game's log names no label"; exit 1; }
        grep -q '^stream ' "$dir/calls" || { echo "$scene: the game's log names no music"; exit 1; }
    fi
    if ! "$twin" 1280x720 "$dir/calls" --same-as "$dir/game.png"; then
        echo "$scene: the twin's first frame is not the game's"
        exit 1
    fi
    rm -f "$dir/log"
done
