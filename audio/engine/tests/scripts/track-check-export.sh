#!/usr/bin/env bash
# Runs the test that exports two audio tracks to a stereo wave file, then
# reads the file with independent tools: soxi must report 2 channels,
# 44100 Hz, 16 bits and the expected length, and sox must decode exactly
# the frames the test expected (export.raw).
# Usage: track-check-export.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../tests/support/host-step.sh"
host_step_begin track-check-export "${1:-}"
host_step_folder tracks
VLW_TRACK_OUT="$out_t" host_step_run vlwaud_tests.exe 'TrackExportTest.HostOutput'
[ -f "$out/export.wav" ] || { echo "track-check-export: no export.wav was written" >&2; exit 1; }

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
