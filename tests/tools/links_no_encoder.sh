#!/bin/sh
# A release build of the game links no encoder library: the OGG encoder (libvorbisenc with
# libvorbis and libogg) belongs to the sound synthesiser, a host tool; the game decodes its
# sounds with stb_vorbis. Checks the libraries the binary names (readelf works for any target
# architecture) and, in a Ninja build, the link command itself, so an encoder asked for but
# dropped by --as-needed is caught too.
#   links_no_encoder.sh BINARY [BUILD_DIR TARGET]
set -eu
binary=$1
if [ ! -f "$binary" ]; then
  echo "check skipped: $binary is not built"
  exit 0
fi
encoders='vorbisenc|vorbisfile|vorbis|ogg|sndfile|FLAC|opus|mp3lame'
needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "readelf found no NEEDED entries in $binary"; exit 1; }
echo "$binary needs: $(echo $needed)"
bad=$(echo "$needed" | grep -E "lib($encoders)[.-]" || true)
if [ -n "$bad" ]; then
  echo "the game links encoder libraries: $bad"
  exit 1
fi
if [ $# -ge 3 ] && [ -f "$2/build.ninja" ] && command -v ninja >/dev/null; then
  link=$(ninja -C "$2" -t commands "$3" | tail -n 1)
  bad=$(echo "$link" | tr ' ' '\n' | grep -E "(^-l|/lib)($encoders)(\.|$)" || true)
  if [ -n "$bad" ]; then
    echo "the link command of $3 asks for encoder libraries: $bad"
    exit 1
  fi
  echo "the link command of $3 names no encoder library"
fi
