#!/usr/bin/env bash
# Plays every minigame headless by autoplay for each baby (1, 2, 4, 5), and Minigame 8 with its
# three instruments tapped in turn every 0.2 s over the autoplay, captures the mix with
# --audio-out and measures each capture with nursery_synth --measure (peak, samples at or above
# 0.99, clicks). Exit 1 when any capture has a sample at full scale or a click.
#   tools/synth/capture_mix.sh [BUILD_DIR] [OUT_DIR] [SECONDS]
set -u
build=${1:-build/release}
out=${2:-/tmp/nursery_mix}
seconds=${3:-45}
mkdir -p "$out"
scenes=("Minigame 1" "Minigame 2" "Minigame 3" "Minigame 4" "Minigame 5A" "Minigame 5B"
        "Minigame 6" "Minigame 7" "Minigame 8")
taps="$out/instruments.txt"
: >"$taps"
for ((i = 0; i < seconds * 5; ++i)); do
    t=$(awk -v i="$i" 'BEGIN { printf "%.1f", 2 + i * 0.2 }')
    case $((i % 3)) in
        0) echo "$t tap @Canvas/ButtonRattle" ;;
        1) echo "$t tap @Canvas/ButtonChymes" ;;
        2) echo "$t tap @Canvas/ButtonTriangle" ;;
    esac >>"$taps"
done

run() {  # name, then the game's options
    local name=$1
    shift
    rm -rf "$out/data_$name"
    "$build/nursery" --headless --seconds "$seconds" --seed 3 --data-dir "$out/data_$name" \
        --audio-out "$out/$name.wav" --log "$out/$name.log" "$@" >/dev/null 2>&1
}

pids=()
for scene in "${scenes[@]}"; do
    for baby in 1 2 4 5; do
        name="${scene// /_}_baby$baby"
        run "$name" --scene "$scene" --slot 0 --baby "$baby" --autoplay &
        pids+=($!)
    done
done
for baby in 1 2 4 5; do
    run "Minigame_8_tapped_baby$baby" --scene "Minigame 8" --slot 0 --baby "$baby" --autoplay \
        --input "$taps" &
    pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done
"$build/nursery_synth" --measure "$out"/*.wav
