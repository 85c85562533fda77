#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine (run as root). Safe to run
# again: it only installs what is missing.
# Usage: install-packages.sh                 everything building and testing need
#        install-packages.sh program ARCH    only what building the programs a
#                                            person runs and running them under
#                                            Wine need, for ARCH (i686|x86_64)
set -euo pipefail

# Configuring the tree, building the programs and the files beside them
# (the notation font and the hyphenation dictionary are made at build time),
# and running them on a display of their own and, without a sound device,
# with a silent sound server that takes wave audio at its real rate.
program_packages=(
  cmake ninja-build ccache
  mingw-w64-tools
  googletest
  python3 python3-fonttools python3-pyphen wamerican-large hyphen-en-us
  wine fonts-wine
  xvfb xauth xdotool
  pulseaudio
)
# The compilers and the Wine of each build; ALSA's pulse plugin of that
# Wine (a machine without a sound device plays wave audio into a PulseAudio
# server of the program folder's own, tools/wine/program-sound.sh); and the
# libXi of its word size, which Wine's X11 driver loads at run time (only
# recommended, so not installed with it): without it ClipCursor is refused
# and the pointer is never held in a strip during a drag.
i686_packages=(g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686
               wine32:i386 libasound2-plugins:i386 libxi6:i386)
x86_64_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
                 binutils-mingw-w64-x86-64 lld wine64 libasound2-plugins libxi6)
# What the tests check the files with, and the native sanitizer build.
test_packages=(
  sox libsox-fmt-all sndfile-programs
  python3-mido midicsv python3-numpy python3-scipy
  openttd-openmsx
  imagemagick
  ghostscript poppler-utils
  icoutils
  clang libclang-rt-14-dev gcc-multilib libc6-dev-i386 lib32stdc++-12-dev valgrind
)

case "${1:-}" in
  "")
    packages=("${program_packages[@]}" "${i686_packages[@]}" "${x86_64_packages[@]}" "${test_packages[@]}") ;;
  program)
    case "${2:-}" in
      i686) packages=("${program_packages[@]}" "${i686_packages[@]}") ;;
      x86_64) packages=("${program_packages[@]}" "${x86_64_packages[@]}") ;;
      *) echo "usage: install-packages.sh [program i686|x86_64]" >&2; exit 2 ;;
    esac ;;
  *) echo "usage: install-packages.sh [program i686|x86_64]" >&2; exit 2 ;;
esac

# The i386 architecture only where a package of it is wanted.
apt_update_needed=
for p in "${packages[@]}"; do
  if [ "${p#*:}" = i386 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
    apt_update_needed=1
    break
  fi
done

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done

# Another apt or dpkg run (an automatic update, another terminal) holds
# dpkg's or apt's lock: wait for it, up to ten minutes, rather than fail at
# once, and say so (tools/run.sh shows these lines on the terminal). The
# locks are seen in /proc/locks, which needs no other tool; apt's own lock
# timeout covers a run that takes the lock just after.
apt_wait=(-o DPkg::Lock::Timeout=600)
apt_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock)
# A lock's file as /proc/locks names it: MAJOR:MINOR:INODE (hex, hex,
# decimal).
lock_id() {
  local dev inode
  dev=$(stat -c %D "$1" 2>/dev/null) && inode=$(stat -c %i "$1" 2>/dev/null) || return 1
  dev=$((16#$dev))
  printf '%02x:%02x:%s' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) "$inode"
}
apt_locked() {
  local f id
  for f in "${apt_locks[@]}"; do
    id=$(lock_id "$f") || continue
    awk -v id="$id" '{ for (i = 1; i <= NF; i++) if ($i == id) found = 1 } END { exit !found }' /proc/locks 2>/dev/null \
      && return 0
  done
  return 1
}
wait_for_apt() {
  apt_locked || return 0
  echo "install-packages.sh: apt is busy with another run; waiting for it (up to 10 minutes)."
  local begin=$SECONDS
  while apt_locked && [ $((SECONDS - begin)) -lt 600 ]; do sleep 1; done
  echo "install-packages.sh: waited $((SECONDS - begin)) s for the other apt run."
}

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  echo "Installing ${#missing[@]} missing packages with apt: ${missing[*]}"
  wait_for_apt
  apt-get "${apt_wait[@]}" update -qq
  wait_for_apt
  apt-get "${apt_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
elif [ -n "$apt_update_needed" ]; then
  wait_for_apt
  apt-get "${apt_wait[@]}" update -qq
fi
echo "install-packages.sh: ${#packages[@]} packages there (${#missing[@]} installed now)."
