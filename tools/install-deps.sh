#!/bin/sh
# Installs the Debian packages that building, running and testing the game need.
# Safe to run again: apt-get skips what is already there.
set -e
PACKAGES="build-essential cmake pkg-config git clang-format python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev
  libbullet-dev librecast-dev libopenal-dev libopenal1
  libsdl2-dev libgles-dev libegl-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  fonts-dejavu-core xvfb xauth libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  sox espeak-ng ffmpeg
  clang libclang-rt-14-dev"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
