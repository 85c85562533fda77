#!/usr/bin/env bash
# Installs what building and testing needs on a Debian 12 machine (run as root).
# Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  cmake ninja-build ccache
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
  googletest
  wine wine32:i386 wine64
  xvfb xauth fonts-wine xdotool
  sox libsox-fmt-all sndfile-programs
  python3-mido midicsv python3-numpy python3-scipy
  openttd-openmsx
  imagemagick
  clang libclang-rt-14-dev gcc-multilib libc6-dev-i386 lib32stdc++-12-dev valgrind
)

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  apt_update_needed=1
fi

missing=()
for p in "${packages[@]}"; do
  name=${p%%:*}
  arch=${p#*:}; [ "$arch" = "$p" ] && arch=
  if [ -n "$arch" ]; then q="$name:$arch"; else q="$name"; fi
  status=$(dpkg-query -W -f='${Status}' "$q" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
