#!/usr/bin/env bash
# Host-side step of the playlist program's wave tests: sox makes a second of
# a 440 Hz tone (44.1 kHz, mono, 16 bits) on the test drive, which SrkWave.*
# plays as a playlist entry through MCI into the prefix's capture file, and
# a wave of 83,450 ms that they scan.
# Exits 77 (ctest: skipped) when sox is missing.
# Usage: wave-host-step.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../tests/support/host-step.sh"
host_step_begin srk-wave "$1"
if ! command -v sox >/dev/null; then
  echo "srk-wave: sox is missing; no wave to play" >&2
  exit 77
fi
host_step_folder srkwave
sox -n -r 44100 -c 1 -b 16 "$out/tone.wav" synth 1 sine 440 vol 0.5 || exit 1
export SRK_TEST_WAVE="$out_t\\tone.wav"
# 83,450 ms at 8 kHz: 667,600 one-byte samples, for the scan bar.
sox -n -r 8000 -c 1 -b 8 "$out/long.wav" synth 83.45 sine 440 vol 0.5 || exit 1
[ "$(soxi -s "$out/long.wav")" = 667600 ] || { echo "srk-wave: long.wav is not 667600 samples" >&2; exit 1; }
export SRK_TEST_LONG_WAVE="$out_t\\long.wav"
host_step_run srk_tests.exe 'SrkWave.*'
