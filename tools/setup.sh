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
          nlohmann-json3-dev libstb-dev libzstd-dev zlib1g-dev libvorbis-dev libgtest-dev libgmock-dev libbenchmark-dev
          clang libclang-rt-14-dev libx11-dev xvfb xdotool desktop-file-utils appstream strace)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# For the tests, optional parts: a JDK (the JNI bridge's test on a real JVM), and the 64-bit ARM
# cross build run under qemu-user (Debian's cross compiler and the game's :arm64 libraries
# through multiarch). Where they cannot be had, one line says so and their tests are skipped.
jdk_packages=(openjdk-17-jdk-headless)
arm64_packages=(g++-aarch64-linux-gnu qemu-user libsdl2-dev:arm64 libsdl2-image-dev:arm64
                libsdl2-ttf-dev:arm64 libopenal-dev:arm64 libbox2d-dev:arm64 libzstd-dev:arm64)
installed() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || return 1
  done
}
optional_install() {  # what packages...
  local what=$1
  shift
  installed "$@" && return 0
  echo "Installing for $what: $*"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$@" \
    >/dev/null 2>&1 && return 0
  echo "$what: the packages could not be installed ($*); skipping it"
  return 1
}
arm64=0
if [ "$mode" = test ]; then
  optional_install "the JVM test" "${jdk_packages[@]}" || true
  optional_install "the Gradle files' checks" groovy || true
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $sudo dpkg --add-architecture arm64 && $sudo apt-get update -qq >/dev/null 2>&1 || true
  fi
  optional_install "the ARM64 build" "${arm64_packages[@]}" && arm64=1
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
    if [ "$arm64" = 1 ]; then
      # host tools cook the assets once; the cross build makes only the game, which the test
      # suite plays under qemu-aarch64 against the host build
      build host
      cmake --preset arm64 "${launcher[@]}" >/dev/null
      cmake --build build/arm64 -j "$jobs" --target nursery
    fi
    build/release/nursery --check-assets
    (cd build/release && ctest -j "$jobs" --output-on-failure --timeout 300)
    build asan
    # libraries below us (fontconfig, OpenAL, SDL) keep caches until exit: leaks are not ours to report
    (cd build/asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
       ctest -j "$jobs" --output-on-failure --timeout 600)
    # every loader under libFuzzer for 30 s, all at once (clang's fuzzer runtime)
    build fuzz
    tools/fuzz.sh 30
    ;;
  *)
    echo "usage: tools/setup.sh play|test [game options]" >&2
    exit 2
    ;;
esac
