#!/usr/bin/env bash
# Installs what building and testing needs on a Debian 12 machine (run as root).
# Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  cmake ninja-build ccache lld
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
  mingw-w64-tools
  googletest
  wine wine32:i386 wine64
  xvfb xauth fonts-wine xdotool
  sox libsox-fmt-all sndfile-programs
  python3-mido midicsv python3-numpy python3-scipy python3-fonttools
  openttd-openmsx
  imagemagick
  ghostscript poppler-utils
  wamerican-large hyphen-en-us python3-pyphen icoutils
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

# Another apt or dpkg run (an automatic update, another terminal) holds
# dpkg's lock: wait for it, up to ten minutes, rather than fail at once.
apt_wait=(-o DPkg::Lock::Timeout=600)
say_if_locked() {
  if command -v fuser >/dev/null 2>&1 \
     && fuser /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock >/dev/null 2>&1; then
    echo "install-packages.sh: apt is busy with another run; waiting for it (up to 10 minutes)."
  fi
}

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  echo "Installing ${#missing[@]} missing packages with apt..."
  say_if_locked
  apt-get "${apt_wait[@]}" update -qq
  say_if_locked
  apt-get "${apt_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
