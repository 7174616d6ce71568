#!/bin/sh
# Installs the Debian packages the build, the demo data and the tests need,
# only when one is missing (apt-get as root, otherwise through sudo).
set -e
PACKAGES="build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
 libsdl2-dev libepoxy-dev libopenal-dev libpng-dev zlib1g-dev libbz2-dev libucl-dev libstb-dev
 libvorbis-dev libcairo2-dev libfreetype-dev fonts-dejavu-core
 libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri libopenal-data x11-utils xdotool"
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
