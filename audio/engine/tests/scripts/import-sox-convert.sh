#!/usr/bin/env bash
# Runs the import tests over the files that import-sox-inputs.sh made (the
# discovered copies of these tests skip while the inputs are missing; this
# step makes sure they really ran).
# Usage: import-sox-convert.sh BUILD_DIR
set -uo pipefail
export VLW_BUILD=$(realpath "${1:?usage: import-sox-convert.sh BUILD_DIR}")
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../../../..")

log=$(bash "$root/tools/wine/run.sh" "$VLW_BUILD/bin/vlwaud_tests.exe" --gtest_filter='ImportSox.*' 2>&1)
status=$?
echo "$log"
if [ $status -ne 0 ]; then
  exit 1
fi
if grep -q '\[  SKIPPED \]' <<<"$log" || ! grep -q '\[  PASSED  \]' <<<"$log"; then
  echo "import-sox-convert: the tests over the sox files did not all run" >&2
  exit 1
fi
