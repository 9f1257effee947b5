#!/usr/bin/env bash
# Runs every fuzz target of fuzz/ at once for a bounded time (default 30 s each), seeded from the
# real assets and from fuzz/corpus/<target>/ (hand-written seeds and the regression cases of
# crashes found before). A new crash is written into fuzz/corpus/<target>/ as a regression case
# and the run fails; fix the fault and commit the case with the fix.
#   tools/fuzz.sh [seconds]        needs the fuzz build: cmake --preset fuzz && cmake --build build/fuzz
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
bin=build/fuzz/fuzz
work=$(mktemp -d /tmp/nursery_fuzz_XXXXXX)
trap 'rm -rf "$work"' EXIT

# seeds from the assets the game ships
seed() {  # target files...
  local t=$1; shift
  mkdir -p "$work/$t"
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$work/$t/"; done
  return 0
}
shopt -s nullglob globstar
seed scene assets/scenes/*.json
seed prefab assets/prefabs/*.json
seed anim_clip assets/anims/*.clip.json
seed anim_controller assets/anims/*.controller.json
seed sheet_index build/release/assets/sheets/**/*.json build/release/assets/sheets/Particles.zpx \
  build/release/assets/sheets/Baby/Common.zpx
seed language_table assets/resources/My/lang.txt
seed settings
seed input_script
seed json assets/scenes/*.json assets/prefabs/*.json build/release/assets/sheets/**/*.json

targets=(scene prefab anim_clip anim_controller sheet_index language_table settings input_script json)
pids=()
for t in "${targets[@]}"; do
  [ -x "$bin/${t}_fuzz" ] || { echo "fuzz: $bin/${t}_fuzz is not built" >&2; exit 1; }
  mkdir -p "fuzz/corpus/$t"  # git keeps no empty folder, and libFuzzer wants every one it is given
  # libFuzzer writes new inputs to the first folder (scratch) and reads the others
  TMPDIR="$work" ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$bin/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="fuzz/corpus/$t/" -print_final_stats=1 \
      "$work/$t" "fuzz/corpus/$t" >"$work/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t.log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz: $t: $runs inputs, no crash"
  else
    failed=1
    echo "fuzz: $t: FAILED; the input is kept in fuzz/corpus/$t/ as a regression case"
    grep -E "ERROR|SUMMARY|==[0-9]+==|runtime error|artifact" "$work/$t.log" | head -20
  fi
done
exit $failed
