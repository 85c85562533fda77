#!/usr/bin/env bash
# Insert > Wave File's import beside sox: sox makes 10 minutes of stereo
# 16-bit audio at 44100 Hz, bench_wave_import imports it under Wine (split
# into two clips, best of three), then sox copies the same file; the ratio
# of the two times follows.
# Usage: bench/edit/wave-import-bench.sh BUILD_DIR
set -euo pipefail
export VLW_BUILD=$(realpath "${1:?usage: wave-import-bench.sh BUILD_DIR}")
root=$(realpath "$(dirname "$(realpath "$0")")/../..")
source "$root/tools/wine/env.sh"
mkdir -p "$VLW_TEST_DRIVE"
file="$VLW_TEST_DRIVE/bench-waveimport-$$.wav"
out="$VLW_TEST_DRIVE/bench-waveimport-$$-sox.wav"
trap 'rm -f "$file" "$out"' EXIT
sox -D -r 44100 -n -r 44100 -c 2 -b 16 "$file" synth 600 sine 300 sine 500 gain -6
line=$(bash "$root/tools/wine/run.sh" "$VLW_BUILD/bin/bench_wave_import.exe" "T:\\$(basename "$file")")
echo "$line"
import=$(echo "$line" | awk '/^import/ { print $(NF-1) }')
best=
for _ in 1 2 3; do
  start=$(date +%s.%N)
  sox -D "$file" "$out"
  end=$(date +%s.%N)
  t=$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')
  best=$(awk -v a="${best:-$t}" -v b="$t" 'BEGIN { print (b < a ? b : a) }')
done
awk -v t="$best" 'BEGIN { printf "sox copy    : the same file in %7.3f s\n", t }'
[ -n "$import" ] && awk -v i="$import" -v t="$best" 'BEGIN { printf "ratio       : import / sox copy %6.2f\n", i / t }'
