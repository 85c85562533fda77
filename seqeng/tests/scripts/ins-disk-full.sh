#!/usr/bin/env bash
# Runs the tests that write instrument definition and assignment files onto a
# full disk: a name on the test drive that leads to /dev/full, where every
# write fails for want of space.
# Exits 77 (ctest: skipped) on a machine without /dev/full.
# Usage: ins-disk-full.sh BUILD_DIR
set -uo pipefail
export VLW_BUILD=$(realpath "${1:?usage: ins-disk-full.sh BUILD_DIR}")
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../../..")
source "$root/tools/wine/env.sh"

if [ ! -c /dev/full ]; then
  echo "ins-disk-full: no /dev/full on this machine" >&2
  exit 77
fi
# A folder of this run's own, so parallel runs do not meet.
name="full-$$"
out="$VLW_TEST_DRIVE/instruments/$name"
log=$(mktemp)
trap 'rm -rf "$out" "$log"' EXIT
mkdir -p "$out"
ln -s /dev/full "$out/full.ins"

VLW_FULL_FILE="T:\\instruments\\$name\\full.ins" bash "$root/tools/wine/run.sh" \
  "$VLW_BUILD/bin/seqeng_tests.exe" --gtest_filter='InsFileDiskFull.*' > "$log" 2>&1
status=$?
cat "$log"
if [ $status -ne 0 ] || grep -q '\[  SKIPPED \]' "$log" || ! grep -q '\[  PASSED  \] 1 test' "$log"; then
  echo "ins-disk-full: the test did not pass on a full disk" >&2
  exit 1
fi
