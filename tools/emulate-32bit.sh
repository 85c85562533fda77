#!/usr/bin/env bash
# For a developer on a machine whose kernel runs no 32-bit programs: runs
# 32-bit x86 Linux programs (and so 32-bit Wine and the 32-bit product)
# through QEMU's user-mode emulator, registered with the kernel's binfmt_misc.
# While it is on, tools/test.sh and tools/run.sh find a machine that runs
# 32-bit programs and build and test the 32-bit tree. (Run as root.)
#
# What it shows and what it cannot:
# - x87 arithmetic is emulated with its 80-bit registers, so results that
#   differ between the 32-bit build and the 64-bit fallback show here;
# - aligned SSE loads and stores on misaligned data do NOT fault under the
#   emulator, so alignment faults of the real machine stay hidden;
# - an access violation reaches Wine as an illegal instruction (Wine reads
#   "unexpected trap -1"), so tests that check a fault's report by its code
#   fail here;
# - everything runs several times slower: tests that measure note timing
#   against the clock may miss their bounds.
# Debian 12's own QEMU (7.2) does not keep the address space that Wine
# reserves, and 32-bit Wine hangs at start; the emulator of bookworm-backports
# (10.0) works, and is unpacked under /opt/qemu-user, apart from the
# system's packages.
# Usage: emulate-32bit.sh on|off|status
set -euo pipefail
qemu_dir=/opt/qemu-user
qemu=$qemu_dir/usr/bin/qemu-i386
binfmt=/proc/sys/fs/binfmt_misc
entry=$binfmt/vlw-qemu-i386

mount_binfmt() {
  [ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
}

fetch_qemu() {
  [ -x "$qemu" ] && return
  local list=/etc/apt/sources.list.d/vlw-bookworm-backports.list work
  work=$(mktemp -d)
  chmod a+rwx "$work"  # apt downloads as its own user
  echo "deb http://deb.debian.org/debian bookworm-backports main" > "$list"
  trap 'rm -f "$list"; rm -rf "$work"; apt-get update -qq >/dev/null 2>&1 || true' RETURN
  apt-get update -qq
  (cd "$work" && apt-get download -qq qemu-user/bookworm-backports)
  mkdir -p "$qemu_dir"
  dpkg-deb -x "$work"/qemu-user_*.deb "$qemu_dir"
  [ -x "$qemu" ] || { echo "emulate-32bit.sh: no qemu-i386 in the package" >&2; exit 1; }
}

case ${1:-status} in
  on)
    fetch_qemu
    mount_binfmt
    [ -e "$entry" ] || printf '%s' ":vlw-qemu-i386:M::\\x7fELF\\x01\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x03\\x00:\\xff\\xff\\xff\\xff\\xff\\xfe\\xfe\\x00\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xfe\\xff\\xff\\xff:$qemu:F" > "$binfmt/register"
    /lib/ld-linux.so.2 --help >/dev/null && echo "32-bit programs now run through $qemu."
    ;;
  off)
    [ ! -e "$entry" ] || echo -1 > "$entry"
    echo "32-bit programs no longer run through the emulator."
    ;;
  status)
    if [ -e "$entry" ]; then echo "on: $(head -n 1 "$entry")"; else echo "off"; fi
    ;;
  *)
    echo "usage: emulate-32bit.sh on|off|status" >&2
    exit 2
    ;;
esac
