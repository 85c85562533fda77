#!/usr/bin/env bash
# The reverb's real-time factor beside sox's reverb: sox makes 60 s of
# stereo pink noise at 44100 Hz, bench_reverb runs both reverb paths over it
# under Wine (two mono engines), then sox's own reverb runs on the same
# file; then bench_reverb's tail cost after a burst.
# Usage: bench/effectrix/reverb-bench.sh BUILD_DIR
set -euo pipefail
export VLW_BUILD=$(realpath "${1:?usage: reverb-bench.sh BUILD_DIR}")
root=$(realpath "$(dirname "$(realpath "$0")")/../..")
source "$root/tools/wine/env.sh"
mkdir -p "$VLW_TEST_DRIVE"
file="$VLW_TEST_DRIVE/bench-reverb-$$.wav"
out="$VLW_TEST_DRIVE/bench-reverb-$$-sox.wav"
trap 'rm -f "$file" "$out"' EXIT
sox -D -n -r 44100 -c 2 -b 16 "$file" synth 60 pinknoise gain -6
bash "$root/tools/wine/run.sh" "$VLW_BUILD/bin/bench_reverb.exe" "T:\\$(basename "$file")"
start=$(date +%s.%N)
sox -D "$file" "$out" reverb 50 50 100
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" \
  'BEGIN { t = e - s; printf "sox reverb  :   60.0 s of 2-channel audio in %7.3f s, real-time factor %6.1f\n", t, 60 / t }'
