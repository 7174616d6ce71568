#!/bin/sh
# Installs the Debian packages the build, the demo data and the tests need,
# only when one is missing (apt-get as root, otherwise through sudo).
set -e
# Compilers and build tools; clang with its runtimes for the fuzz build
# (libFuzzer), gcc's sanitizer runtimes come with build-essential.
PACKAGES="build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev"
# Libraries the engine and the game link (SDL2, Xlib for the window's real
# size and pointer, OpenGL through libepoxy, OpenAL Soft, PNG, the archive
# codecs zlib/bzip2/UCL, stb_vorbis).
PACKAGES="$PACKAGES libsdl2-dev libx11-dev libepoxy-dev libopenal-dev libopenal-data libpng-dev zlib1g-dev libbz2-dev"
PACKAGES="$PACKAGES libucl-dev libstb-dev"
# The demo-data generator: Cairo pictures, FreeType fonts baked from DejaVu,
# Ogg Vorbis sounds (libvorbisenc; the tests encode their fixtures with it too).
PACKAGES="$PACKAGES libcairo2-dev libfreetype-dev fonts-dejavu-core libvorbis-dev"
# Tests and benchmarks.
PACKAGES="$PACKAGES libgtest-dev libgmock-dev libbenchmark-dev"
# What the tests run on: a virtual X server (xvfb-run needs xauth), Mesa's
# software OpenGL, the X core fonts SDL's message box draws with, and the X
# tools the tests call (xwininfo from x11-utils, xdotool).
PACKAGES="$PACKAGES xvfb xauth libgl1-mesa-dri xfonts-base x11-utils xdotool"
missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
if [ "$(id -u)" = 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
