#!/usr/bin/env bash
# Exits 0 when this machine's kernel itself runs 32-bit x86 Linux programs
# (and so 32-bit Wine and the 32-bit product), 1 when it does not.
# A user-mode emulator registered for such programs (tools/emulate-32bit.sh,
# or a system's qemu binfmt package) makes them start, several times slower
# and with faults reported differently, so a machine with one registered
# counts as one that runs no 32-bit programs: the test run then takes only
# the suites chosen for the emulator into it, and a person's program runs
# the 64-bit build.
set -u
# VLW_RUNS_32BIT=0 takes a machine that runs them for one that does not, so
# that a developer there can check the other kind's test run.
[ "${VLW_RUNS_32BIT:-}" != 0 ] || exit 1
for entry in /proc/sys/fs/binfmt_misc/*; do
  case ${entry##*/} in register|status) continue ;; esac
  [ -r "$entry" ] || continue
  [ "$(head -n 1 "$entry")" = enabled ] || continue
  magic=$(sed -n 's/^magic //p' "$entry")
  # An ELF header of class 32, little endian, whose machine (bytes 18-19)
  # is the i386.
  case $magic in
    7f454c460101*) [ "${magic:36:4}" = 0300 ] && exit 1 ;;
  esac
done
/lib/ld-linux.so.2 --help >/dev/null 2>&1
