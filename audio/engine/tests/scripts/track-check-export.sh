#!/usr/bin/env bash
# Runs the test that exports two audio tracks to a stereo wave file, then
# reads the file with independent tools: soxi must report 2 channels,
# 44100 Hz, 16 bits and the expected length, and sox must decode exactly
# the frames the test expected (export.raw).
# Usage: track-check-export.sh BUILD_DIR
set -uo pipefail
export VLW_BUILD=$(realpath "${1:?usage: track-check-export.sh BUILD_DIR}")
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../../../..")
source "$root/tools/wine/env.sh"

# A folder of this run's own, so parallel runs do not meet.
name="export-$$"
out="$VLW_TEST_DRIVE/tracks/$name"
rm -rf "$out"
mkdir -p "$out"
trap 'rm -rf "$out" "$out.log"' EXIT

VLW_TRACK_OUT="T:\\tracks\\$name" bash "$root/tools/wine/run.sh" "$VLW_BUILD/bin/vlwaud_tests.exe" \
  --gtest_filter='TrackExportTest.HostOutput' > "$out.log" 2>&1
status=$?
if [ $status -ne 0 ] || grep -q '\[  SKIPPED \]' "$out.log" || [ ! -f "$out/export.wav" ]; then
  cat "$out.log"
  echo "track-check-export: the export test did not run through" >&2
  exit 1
fi

wav="$out/export.wav"
frames=$(( $(stat -c %s "$out/export.raw") / 4 ))
failures=0
fail() { echo "FAIL export.wav: $1" >&2; failures=$((failures + 1)); }
[ "$(soxi -c "$wav")" = 2 ] || fail "soxi channels $(soxi -c "$wav") != 2"
[ "$(soxi -r "$wav")" = 44100 ] || fail "soxi rate $(soxi -r "$wav") != 44100"
[ "$(soxi -b "$wav")" = 16 ] || fail "soxi bits $(soxi -b "$wav") != 16"
[ "$(soxi -s "$wav")" = "$frames" ] || fail "soxi frames $(soxi -s "$wav") != $frames"
sox "$wav" -t raw -e signed-integer -b 16 -L "$out/decoded.raw" 2>/dev/null || fail "sox cannot decode it"
cmp -s "$out/decoded.raw" "$out/export.raw" || fail "sox decodes other samples than the tracks hold"

if [ $failures -ne 0 ]; then
  echo "track-check-export: $failures check(s) failed" >&2
  exit 1
fi
echo "track-check-export: export.wav checked ($frames stereo frames)"
