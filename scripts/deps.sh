#!/bin/sh
# Installs the Debian packages that building, testing and playing Holster need.
# Only missing packages are installed; nothing happens when all are present.
# `deps.sh fuzz` adds the compiler and runtime the fuzz targets need.
set -eu

PACKAGES="
cmake
ninja-build
g++
make
pkg-config
git
clang-format
libgtest-dev
libgmock-dev
libbenchmark-dev
libsqlite3-dev
nlohmann-json3-dev
libtweeny-dev
libbullet-dev
libopenal-dev
libsdl2-dev
libgl-dev
libgl1-mesa-dri
libfreetype-dev
libpng-dev
fonts-dejavu-core
fonts-comfortaa
fonts-font-awesome
xvfb
xauth
valgrind
"
if [ "${1:-}" = "fuzz" ]; then
  PACKAGES="$PACKAGES clang libclang-rt-dev"
fi

missing=""
for pkg in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $pkg"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi

echo "deps: installing$missing"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
else
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
