#!/usr/bin/env bash
# Songs written as MIDI files by the engine (SmfHostOutput.*, which prints
# each song's events beside its file), read by independent tools: the events
# that midicsv and mido find in each file (smf-dump.py) must equal the song's.
# Usage: smf-check-written.sh BUILD_DIR
set -uo pipefail
export VLW_BUILD=$(realpath "${1:?usage: smf-check-written.sh BUILD_DIR}")
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../../..")
source "$root/tools/wine/env.sh"
python=/usr/bin/python3
if ! command -v midicsv >/dev/null || ! $python -c 'import mido' 2>/dev/null; then
  echo "smf-check-written: midicsv or python3-mido is not installed" >&2
  exit 1
fi

name="written-$$"
out="$VLW_TEST_DRIVE/smf/$name"
rm -rf "$out"
mkdir -p "$out"
trap 'rm -rf "$out"' EXIT

VLW_SMF_OUT="T:\\smf\\$name" bash "$root/tools/wine/run.sh" "$VLW_BUILD/bin/seqeng_tests.exe" \
  --gtest_filter='SmfHostOutput.*' > "$out/log" 2>&1
status=$?
if [ $status -ne 0 ] || grep -q '\[  SKIPPED \]' "$out/log" || ! grep -q '\[  PASSED  \]' "$out/log"; then
  cat "$out/log"
  echo "smf-check-written: the writing test did not pass" >&2
  exit 1
fi
failures=0
checked=0
for expect in "$out"/*.expect; do
  mid="${expect%.expect}.mid"
  for tool in midicsv mido; do
    if ! $python "$here/smf-dump.py" --$tool "$mid" > "$mid.$tool" || ! diff -u "$expect" "$mid.$tool"; then
      echo "FAIL $(basename "$mid"): $tool reads other events than the song's" >&2
      failures=$((failures + 1))
    fi
  done
  checked=$((checked + 1))
done
[ $checked -ge 4 ] || { echo "smf-check-written: only $checked files were written" >&2; exit 1; }
[ $failures -eq 0 ] || exit 1
echo "smf-check-written: $checked files agree with midicsv and mido"
