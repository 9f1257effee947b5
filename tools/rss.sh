#!/usr/bin/env bash
# Peak resident memory, headless (drawing only what a screenshot asks for; "drawn": every frame)
# and in a window (under Xvfb when there is no display), so the figures can be repeated.
#  1. Every scene in a process of its own, from start-up, with autoplay: the process's peak.
#  2. A tour from the start (splash, home, the minigames autoplay picks) in one process: the
#     peak of each scene visited, from its load until it is left, as the game logs it with
#     --log ("memory: scene ... peak RSS"), the highest visit of each.
#   tools/rss.sh [build dir] [seconds per scene] [tour seconds]   # build/release 12 40
set -euo pipefail
BUILD=${1:-build/release}
PER_SCENE=${2:-12}
TOUR=${3:-40}
GAME="$BUILD/nursery"
[ -x "$GAME" ] || { echo "rss.sh: no game at $GAME (build it first)" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "rss.sh: needs /usr/bin/time (Debian: time)" >&2; exit 2; }
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
WINDOW=()
if [ -n "${DISPLAY:-}" ]; then WINDOW=(env)
elif command -v xvfb-run >/dev/null; then WINDOW=(xvfb-run -a -s "-screen 0 1920x1080x24")
fi
MODES=(headless drawn)
[ ${#WINDOW[@]} -gt 0 ] && MODES+=(window)

# run MODE SECONDS [SCENE]: plays, leaves the log in $TMP/log.txt, prints the process's peak in MB
run() {
    local mode=$1 secs=$2 scene=${3:-}
    local args=(--seed 3 --autoplay --seconds "$secs" --size 1920x1080 --log "$TMP/log.txt"
                --data-dir "$TMP/data")
    [ -n "$scene" ] && args+=(--scene "$scene")
    rm -rf "$TMP/log.txt" "$TMP/data" "$TMP/kb"
    local pre=()
    case $mode in
        headless) args=(--headless "${args[@]}") ;;
        drawn) args=(--headless --render-all "${args[@]}") ;;
        window) pre=("${WINDOW[@]}") ;;
    esac
    local status=0
    "${pre[@]}" /usr/bin/time -f %M -o "$TMP/kb" "$GAME" "${args[@]}" >/dev/null 2>&1 || status=$?
    if [ $status -ne 0 ]; then printf -- "-"; return; fi
    # the game's own figure when it gives one (it restarts the kernel's peak at every scene)
    local own
    own=$(grep -F "memory: run peak RSS" "$TMP/log.txt" 2>/dev/null | awk '{print $(NF-1)}')
    if [ -n "$own" ]; then printf "%s" "$own"; else tail -1 "$TMP/kb" | awk '{printf "%.1f", $1 / 1024}'; fi
}

echo "Each scene from start-up, the process's peak RSS (MB):"
printf "%-16s" scene; printf " %9s" "${MODES[@]}"; echo
for f in "$BUILD"/assets/scenes/*.json assets/scenes/*.json; do
    [ -f "$f" ] && basename "$f" .json
done | sort -u | grep -Ev '^(Boot|Splash|TransitionScene)$' | while read -r s; do
    printf "%-16s" "$s"
    for m in "${MODES[@]}"; do printf " %9s" "$(run "$m" "$PER_SCENE" "$s")"; done
    echo
done

echo
echo "A tour of $TOUR s from the start, each scene's own peak RSS (MB):"
for m in "${MODES[@]}"; do
    total=$(run "$m" "$TOUR")
    cp "$TMP/log.txt" "$TMP/tour-$m.txt" 2>/dev/null || : >"$TMP/tour-$m.txt"
    echo "$m: whole process $total"
    { grep -F "peak RSS" "$TMP/tour-$m.txt" || true; } | { grep -v "run peak" || true; } |
        sed -E 's/^memory: (scene )?"?([^"]*)"? peak RSS ([0-9.]+) MB.*$/\2\t\3/' |
        awk -F'\t' '{ if (!($1 in best) || $2 + 0 > best[$1] + 0) best[$1] = $2; if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 } }
             END { for (i = 1; i <= n; ++i) printf "  %-16s %9s\n", order[i], best[order[i]] }'
done
