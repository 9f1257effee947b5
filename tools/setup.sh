#!/usr/bin/env bash
# Sets up a fresh Debian machine for Nursery and then either plays the game or runs the tests.
#   tools/setup.sh play   install what is missing, build (release) and play
#   tools/setup.sh test   install what is missing, build (release and sanitizers) and run the tests
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-play}"
shift || true

packages=(build-essential cmake ninja-build pkg-config ccache python3
          libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libopenal-dev libbox2d-dev
          nlohmann-json3-dev libstb-dev libvorbis-dev libgtest-dev libgmock-dev libbenchmark-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

jobs=$(nproc)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

build() {  # preset
  cmake --preset "$1" "${launcher[@]}" >/dev/null
  cmake --build "build/$1" -j "$jobs"
}

case "$mode" in
  play)
    build release
    exec build/release/nursery "$@"
    ;;
  test)
    build release
    build/release/nursery --check-assets
    (cd build/release && ctest -j "$jobs" --output-on-failure --timeout 300)
    build asan
    # libraries below us (fontconfig, OpenAL, SDL) keep caches until exit: leaks are not ours to report
    (cd build/asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
       ctest -j "$jobs" --output-on-failure --timeout 600)
    ;;
  *)
    echo "usage: tools/setup.sh play|test [game options]" >&2
    exit 2
    ;;
esac
