#!/usr/bin/env bash
# Runs the reading tests over the wave files that wave-sox-inputs.sh made
# (the discovered copies of these tests skip while the inputs are missing;
# this step makes sure they really ran).
# Usage: wave-sox-read.sh BUILD_DIR
set -uo pipefail
export VLW_BUILD=$(realpath "${1:?usage: wave-sox-read.sh BUILD_DIR}")
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../../../..")

log=$(bash "$root/tools/wine/run.sh" "$VLW_BUILD/bin/vlwaud_tests.exe" --gtest_filter='Cases/WaveFileSox.*' 2>&1)
status=$?
echo "$log"
if [ $status -ne 0 ]; then
  exit 1
fi
if grep -q '\[  SKIPPED \]' <<<"$log" || ! grep -q '\[  PASSED  \]' <<<"$log"; then
  echo "wave-sox-read: the tests over the sox files did not all run" >&2
  exit 1
fi
