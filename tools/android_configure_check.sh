#!/usr/bin/env bash
# Configures the Android app's native dependency tree off the phone, as the NDK's CMake run does
# it: the game's CMake project with ANDROID set, every library from source through
# cmake/Dependencies.cmake with the options the Gradle build passes (android/app/build.gradle),
# and the find roots confined (CMAKE_FIND_ROOT_PATH_MODE_* ONLY, programs NEVER) to a root that
# holds nothing, so no library of the build machine can be picked up. Only the generate step runs:
# nothing is compiled beyond CMake's own checks.
#
#   tools/android_configure_check.sh [WORK]      (WORK: build/android-configure)
#
# The library sources are Debian's source packages of the same libraries (apt-get source, with a
# deb-src line for the suites of this machine's apt sources, through apt settings of its own in
# WORK: the machine's apt configuration is left as it is), unpacked once into WORK/sources and
# laid out as the Gradle build lays out its archives (SDL2_ttf's vendored FreeType in its
# external/ folder). Where they cannot be had the check is skipped with one line ("check
# skipped: ..."). OpenAL Soft links into the game by its target alone: where its source package
# cannot be had, a stand-in that makes that target (OpenAL::OpenAL, static, with its headers
# from libopenal-dev) takes its place, and one line says so.
#
# What the NDK brings that this machine lacks is stood in for by name: its sysroot's system
# libraries (liblog, libandroid, GLES, OpenSLES) are linked by name, and SDL's build takes the
# cpu-features source from the NDK's folder, which is an empty file here.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$repo/build/android-configure}"
mkdir -p "$work"
work="$(cd "$work" && pwd)"
sources="$work/sources"
apt_dir="$work/apt"
mkdir -p "$sources"

skip() {
  echo "check skipped: $*"
  exit 0
}

# source package -> the name under which Dependencies.cmake takes its tree
declare -A dep_of=(
  [libsdl2]=SDL2 [libsdl2-image]=SDL2_IMAGE [libsdl2-ttf]=SDL2_TTF [openal-soft]=OPENAL
  [box2d]=BOX2D [nlohmann-json3]=JSON [libstb]=STB [libzstd]=ZSTD [freetype]=FREETYPE
)

unpacked() {  # package: its unpacked folder, or nothing
  local d
  for d in "$sources/$1"/*/; do
    [ -f "$d/.unpacked" ] && { echo "${d%/}"; return 0; }
  done
  return 0
}

# ---- the source packages (once; a rerun finds them unpacked) ----------------------------------
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/none"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o "APT::Sandbox::User=root" -o "Acquire::Retries=2")
fetch() {  # package
  local pkg=$1 dir="$sources/$1"
  [ -n "$(unpacked "$pkg")" ] && return 0
  # a package found missing is asked for again a day later, not on every run
  if [ -n "$(find "$dir/.unavailable" -mmin -1440 2>/dev/null)" ]; then
    cat "$dir/.unavailable"
    return 1
  fi
  command -v apt-get >/dev/null && command -v dpkg-source >/dev/null ||
    { echo "no apt-get or dpkg-source (dpkg-dev)"; return 1; }
  # the source lists, fetched once a day
  if [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 2>/dev/null)" ]; then
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/none"
    # deb-src lines for the suites this machine installs from (deb822 .sources and one-line lists)
    {
      for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk 'BEGIN { RS = ""; FS = "\n" }
             {
               types = ""; uris = ""; suites = ""; comps = ""; key = ""
               for (i = 1; i <= NF; i++) {
                 if ($i ~ /^Types:/) types = substr($i, 7)
                 else if ($i ~ /^URIs:/) uris = substr($i, 6)
                 else if ($i ~ /^Suites:/) suites = substr($i, 8)
                 else if ($i ~ /^Components:/) comps = substr($i, 12)
                 else if ($i ~ /^Signed-By:/) key = substr($i, 11)
               }
               if (types !~ /deb/ || uris == "" || suites == "") next
               gsub(/^ +| +$/, "", key)
               n = split(uris, u, " "); m = split(suites, s, " ")
               for (a = 1; a <= n; a++) for (b = 1; b <= m; b++)
                 printf "deb-src %s%s %s %s\n", (key != "" ? "[signed-by=" key "] " : ""), u[a], s[b], comps
             }' "$f"
      done
      for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f"
      done
    } | sort -u > "$apt_dir/sources.list"
    [ -s "$apt_dir/sources.list" ] || { echo "no apt sources on this machine"; return 1; }
    apt-get "${apt_opts[@]}" -qq update >"$apt_dir/update.log" 2>&1 ||
      { echo "apt-get update failed (see $apt_dir/update.log)"; return 1; }
  fi
  rm -rf "$dir"
  mkdir -p "$dir"
  if ! (cd "$dir" && apt-get "${apt_opts[@]}" -qq source --download-only "$pkg") \
       >"$dir/fetch.log" 2>&1; then
    local why
    why="apt-get source $pkg: $(grep -m1 '^E: ' "$dir/fetch.log" || echo failed)"
    echo "$why" | tee "$dir/.unavailable"
    return 1
  fi
  local dsc
  dsc=$(ls "$dir"/*.dsc | head -n 1)
  # the upstream sources as released, without Debian's patches
  (cd "$dir" && dpkg-source --no-check --skip-patches -x "$dsc") >>"$dir/fetch.log" 2>&1 ||
    { echo "dpkg-source -x $dsc failed"; return 1; }
  local tree
  tree=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  touch "$tree/.unpacked"
  rm -f "$dir"/*.orig.* "$dir"/*.debian.tar.* "$dir"/*.diff.gz
}

declare -A tree
for pkg in libsdl2 libsdl2-image libsdl2-ttf freetype box2d nlohmann-json3 libstb libzstd openal-soft; do
  if ! why=$(fetch "$pkg"); then
    if [ "$pkg" = openal-soft ]; then
      openal_missing="$why"
      continue
    fi
    skip "the sources of $pkg cannot be had: $why"
  fi
  tree[${dep_of[$pkg]}]=$(unpacked "$pkg")
done

# SDL2_ttf builds its vendored FreeType from external/freetype, as in its release archive
ttf_freetype="${tree[SDL2_TTF]}/external/freetype"
if [ ! -e "$ttf_freetype/CMakeLists.txt" ]; then
  mkdir -p "${tree[SDL2_TTF]}/external"
  rm -rf "$ttf_freetype"
  ln -s "${tree[FREETYPE]}" "$ttf_freetype"
fi

# OpenAL Soft: its own tree, or a stand-in that makes its target
if [ -n "${openal_missing:-}" ]; then
  [ -f /usr/include/AL/al.h ] || skip "OpenAL Soft's sources cannot be had ($openal_missing), nor its headers"
  stand_in="$work/openal-stand-in"
  mkdir -p "$stand_in/include"
  rm -rf "$stand_in/include/AL"
  cp -r /usr/include/AL "$stand_in/include/AL"
  : >"$stand_in/stand_in.c"
  cat >"$stand_in/CMakeLists.txt" <<'EOF'
# Stands in for OpenAL Soft's tree where its sources cannot be had: its target as the game links
# it, built as LIBTYPE asks, installing nothing.
cmake_minimum_required(VERSION 3.13)
project(OpenAL C)
if(NOT LIBTYPE STREQUAL "STATIC")
  message(FATAL_ERROR "OpenAL Soft is linked into libmain.so: LIBTYPE STATIC, not '${LIBTYPE}'")
endif()
add_library(OpenAL STATIC stand_in.c)
target_compile_definitions(OpenAL PUBLIC AL_LIBTYPE_STATIC)
target_include_directories(OpenAL PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                           INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include/AL)
add_library(OpenAL::OpenAL ALIAS OpenAL)
EOF
  tree[OPENAL]="$stand_in"
  echo "OpenAL Soft's sources cannot be had ($openal_missing): a stand-in makes its target"
fi

# ---- the confined configure -------------------------------------------------------------------
root="$work/empty-root"
ndk="$work/ndk-stand-in"
rm -rf "$root"
mkdir -p "$root" "$ndk/sources/android/cpufeatures"
: >"$ndk/sources/android/cpufeatures/cpu-features.c"
: >"$ndk/sources/android/cpufeatures/cpu-features.h"
toolchain="$work/android-confined.cmake"
cat >"$toolchain" <<EOF
# As the NDK's toolchain file sets it up for arm64-v8a, less the NDK's compilers and sysroot
# (CMake's own Android platform cannot load without them): ANDROID set, and every library,
# header and package looked for only below a root that holds nothing.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ANDROID TRUE)
set(ANDROID_ABI arm64-v8a)
set(ANDROID_PLATFORM android-19)
set(ANDROID_NDK "$ndk")
set(CMAKE_FIND_ROOT_PATH "$root")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

# The arguments the Gradle build gives CMake: the plain ones read from app/build.gradle's
# nativeArguments, then the cooked assets' folder and the trees laid out above.
gradle="$repo/android/app/build.gradle"
mapfile -t args < <(sed -n '/^def nativeArguments = \[/,/\]/p' "$gradle" |
                    grep -oE '"-D[A-Za-z0-9_]+=[^"$]*"' | tr -d '"')
if [ "${#args[@]}" -eq 0 ]; then
  echo "no CMake arguments found in $gradle (def nativeArguments = [...])"
  exit 1
fi
echo "the Gradle build's CMake arguments: ${args[*]}"
args+=("-DNURSERY_COOKED_ASSETS_DIR=$work/cooked")
for dep in SDL2 SDL2_IMAGE SDL2_TTF OPENAL BOX2D JSON STB ZSTD; do
  args+=("-DNURSERY_SOURCE_DIR_${dep}=${tree[$dep]}")
done
build="$work/build"
rm -rf "$build"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if ! cmake -S "$repo" -B "$build" "${generator[@]}" --toolchain "$toolchain" \
     -DCMAKE_BUILD_TYPE=Release "${args[@]}" >"$work/configure.log" 2>&1; then
  tail -n 40 "$work/configure.log"
  echo "the confined configure failed (the whole log: $work/configure.log)"
  exit 1
fi

# Nothing of the build machine's own libraries: no SDL, OpenAL, Box2D, FreeType or zstd from
# /usr in what the build would compile and link.
leaks=$(grep -rhoE '/usr/(local/)?(include|lib)[^ ";]*(SDL2|AL/|openal|box2d|freetype|zstd|nlohmann)[^ ";]*' \
          "$build/build.ninja" "$build/CMakeCache.txt" 2>/dev/null | sort -u || true)
if [ -n "$leaks" ]; then
  echo "the confined configure reaches the build machine's libraries:"
  echo "$leaks"
  exit 1
fi
# and the game's library is there to be built, with SDL's shared library beside it
for target in main SDL2 SDL2_image SDL2_ttf OpenAL box2d nursery_zstd; do
  grep -qE "^build [^:]*(lib${target}\.(so|a)|lib${target,,}\.(so|a))" "$build/build.ninja" ||
    { echo "the configured tree has no target $target"; exit 1; }
done
# the two libraries the app loads are linked for 16 KB memory pages
for lib in libmain.so libSDL2.so; do
  # the variables of the statement that links it (SDL names its file libSDL2.so.<version>)
  link=$(awk -v lib="$lib" '$1 == "build" && $3 ~ /SHARED_LIBRARY_LINKER/ && $2 ~ ("(^|/)" lib) {
                              on = 1; next }
                            on && /^[^ ]/ { exit } on' "$build/build.ninja")
  grep -q -- "-z,max-page-size=16384" <<<"$link" ||
    { echo "$lib is not linked for 16 KB pages (-z max-page-size=16384)"; exit 1; }
done
echo "the Android dependency tree configures with its find roots confined to an empty root"
