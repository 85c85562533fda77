#!/usr/bin/env bash
# Host-side steps of the instrument file tests. Each lays a file on the test
# drive that the Windows side cannot make by itself, then runs the tests that
# use it:
#   real-file  a real instrument definition file that an unrelated Debian
#              package ships (the virtual MIDI keyboard vmpk: gmgsxg.ins),
#              fetched without installing the package and never kept in the
#              repository; InsFileRealFile.* read, write and read it again.
#   disk-full  a name that leads to /dev/full, where every write fails for
#              want of space; InsFileDiskFull.* write onto it.
# Exits 77 (ctest: skipped) when the input cannot be had on this machine.
# Usage: ins-host-step.sh BUILD_DIR real-file|disk-full
set -uo pipefail
usage="usage: ins-host-step.sh BUILD_DIR real-file|disk-full"
[ -n "${1:-}" ] && [ -n "${2:-}" ] || { echo "$usage" >&2; exit 2; }
step=$2
source "$(dirname "$(realpath "$0")")/../../../tests/support/host-step.sh"
host_step_begin "ins-host-step-$step" "$1"
host_step_folder instruments
work=$(mktemp -d)
trap 'rm -rf "$out" "$work"' EXIT

case "$step" in
  real-file)
    if ! (cd "$work" && apt-get download vmpk >/dev/null 2>&1) \
      || ! dpkg-deb -x "$work"/vmpk_*.deb "$work/x" \
      || [ ! -f "$work/x/usr/share/vmpk/gmgsxg.ins" ]; then
      echo "ins-host-step: the vmpk package could not be fetched; nothing to read" >&2
      exit 77
    fi
    cp "$work/x/usr/share/vmpk/gmgsxg.ins" "$out/"
    export VLW_INS_SAMPLE="$out_t\\gmgsxg.ins"
    filter='InsFileRealFile.*'
    ;;
  disk-full)
    if [ ! -c /dev/full ]; then
      echo "ins-host-step: no /dev/full on this machine" >&2
      exit 77
    fi
    ln -s /dev/full "$out/full.ins"
    export VLW_FULL_FILE="$out_t\\full.ins"
    filter='InsFileDiskFull.*'
    ;;
  *)
    echo "$usage" >&2
    exit 2
    ;;
esac

host_step_run seqeng_tests.exe "$filter"
