#!/usr/bin/env bash
# The long robustness run before a release, on the sanitizer build: many more seeded monkey runs
# from launch and from every scene, many more kills during saves, and every fuzz target for
# longer than the test command gives them. Same checks as the test suite, only more of them.
#   tools/soak.sh [monkey runs per scene] [kills] [fuzz seconds per target]   (default 200 400 600)
# Takes about an hour on two cores with the defaults. A failure names its seed: run that one
# again with NURSERY_MONKEY_RUNS=1 NURSERY_MONKEY_FIRST_SEED=<seed> and a --gtest_filter.
set -euo pipefail
cd "$(dirname "$0")/.."
monkeys="${1:-200}"
kills="${2:-400}"
fuzzsecs="${3:-600}"
jobs=$(nproc)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
for preset in release asan; do
  cmake --preset "$preset" "${launcher[@]}" >/dev/null
  cmake --build "build/$preset" -j "$jobs"
done

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 SDL_AUDIODRIVER=dummy
export NURSERY_MONKEY_RUNS="$monkeys" NURSERY_KILL_RUNS="$kills"
log=$(mktemp -d /tmp/nursery_soak_XXXXXX)
echo "soak: $monkeys monkey runs per scene, $kills kills, in $jobs shards (logs in $log)"
pids=()
for ((i = 0; i < jobs; i++)); do
  GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$i build/asan/nursery_tests \
    --gtest_filter='EveryScene/E2eRandomInput.*:Seeds/E2eKilledWhileSaving.*' --gtest_brief=1 \
    >"$log/shard$i.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || { failed=1; echo "soak: shard $i failed:"; grep -E "FAILED|Failure|ERROR" "$log/shard$i.log" | head -20; }
done
[ $failed -eq 0 ] && echo "soak: every monkey run and every kill passed"

cmake --preset fuzz "${launcher[@]}" >/dev/null
cmake --build build/fuzz -j "$jobs"
tools/fuzz.sh "$fuzzsecs" || failed=1
exit $failed
