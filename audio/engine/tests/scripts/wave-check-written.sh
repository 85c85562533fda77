#!/usr/bin/env bash
# Runs the test that writes wave files with the engine's own writer, then
# reads every file with independent tools: soxi must report the written
# channels, rate, bits and length, sndfile-info the same channels, rate and
# frames, and sox must decode exactly the samples that were written.
# Usage: wave-check-written.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../tests/support/host-step.sh"
host_step_begin wave-check-written "${1:-}"
host_step_folder wave
VLW_WAVE_OUT="$out_t" host_step_run vlwaud_tests.exe 'WaveFileHostOutput.*'

failures=0
fail() { echo "FAIL $1: $2" >&2; failures=$((failures + 1)); }
checked=0
for expect in "$out"/*.expect; do
  base=${expect%.expect}
  file=$(basename "$base").wav
  read -r channels rate bits frames < "$expect"
  wav="$base.wav"
  [ "$(soxi -c "$wav")" = "$channels" ] || fail "$file" "soxi channels $(soxi -c "$wav") != $channels"
  [ "$(soxi -r "$wav")" = "$rate" ] || fail "$file" "soxi rate $(soxi -r "$wav") != $rate"
  [ "$(soxi -b "$wav")" = "$bits" ] || fail "$file" "soxi bits $(soxi -b "$wav") != $bits"
  [ "$(soxi -s "$wav")" = "$frames" ] || fail "$file" "soxi samples $(soxi -s "$wav") != $frames"
  [ "$(soxi -e "$wav" | head -c 6)" != "" ] || fail "$file" "soxi reads no encoding"
  info=$(sndfile-info "$wav" 2>&1)
  grep -qE "^Channels +: $channels\$" <<<"$info" || fail "$file" "sndfile-info channels"
  grep -qE "^Sample Rate +: $rate\$" <<<"$info" || fail "$file" "sndfile-info rate"
  grep -qE "^Frames +: $frames\$" <<<"$info" || fail "$file" "sndfile-info frames"
  grep -qE "Format +: 0x1 => WAVE_FORMAT_PCM" <<<"$info" || fail "$file" "sndfile-info format"
  if [ "$frames" -gt 0 ]; then
    sox "$wav" -t raw - 2>/dev/null | cmp -s - "$base.raw" || fail "$file" "sox decodes other samples"
  fi
  checked=$((checked + 1))
done
[ $checked -ge 5 ] || fail "outputs" "only $checked files were written"
if [ $failures -ne 0 ]; then
  echo "wave-check-written: $failures failure(s)" >&2
  exit 1
fi
echo "wave-check-written: $checked files agree with soxi, sndfile-info and sox"
