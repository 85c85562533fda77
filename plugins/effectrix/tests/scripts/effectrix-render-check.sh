#!/usr/bin/env bash
# Has the Effectrix tests render their engines into wave files on the test
# drive, then measures the files with sox and numpy
# (effectrix-render-check.py).
# Usage: effectrix-render-check.sh BUILD_DIR
set -uo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/../../../../tests/support/host-step.sh"
host_step_begin effectrix-render-check "${1:-}"
host_step_folder effectrix
export EFFECTRIX_RENDER_DIR="$out_t"
host_step_run effectrix_tests.exe 'EffectrixRender.*'
set -e
# sox as the first oracle: the bypassed noise equals its input (their
# difference is silent) and every file reads as 16-bit mono.
diff_peak=$(sox -m -v 1 "$out/noise.wav" -v -1 "$out/bypass.wav" -n stats 2>&1 | awk '/^Pk lev dB/ {print $4}')
if [ "$diff_peak" != "-inf" ]; then
  echo "effectrix-render-check: the bypassed noise differs from its input (peak $diff_peak dB)" >&2
  exit 1
fi
for f in "$out"/*.wav; do
  [ "$(soxi -c "$f")" = 1 ] && [ "$(soxi -b "$f")" = 16 ] || { echo "effectrix-render-check: $f is not 16-bit mono" >&2; exit 1; }
done
/usr/bin/python3 "$here/effectrix-render-check.py" "$out"
