#!/usr/bin/env bash
# Makes the reference results of the effect tests into the test drive's
# folder fx\oracle: a sine sweep made by sox (sweep.raw, 44100 Hz 16-bit
# signed mono, 20 Hz to 20 kHz over one second) and what scipy and numpy
# compute from it and from the transform cases (see fx-oracle.py); and
# pulses.raw (44100 Hz 16-bit signed mono, 66150 samples): silence with
# three bursts of a 1000 Hz square wave at 0.8 of full scale, 4410 samples
# each, starting at samples 11025, 33075 and 55125.
# Usage: fx-oracle-inputs.sh BUILD_DIR
set -euo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/../../../../tests/support/host-step.sh"
host_step_begin fx-oracle-inputs "${1:-}"

out="$VLW_TEST_DRIVE/fx/oracle"
mkdir -p "$out"
work=$(mktemp -d "$out/.make.XXXXXX")
trap 'rm -rf "$work"' EXIT

sox -D -r 44100 -n -r 44100 -c 1 -b 16 -e signed -t raw "$work/sweep.raw" \
  synth 1 sine 20-20000 gain -6
/usr/bin/python3 "$here/fx-oracle.py" "$work"

raw=(-D -r 44100 -n -r 44100 -c 1 -b 16 -e signed -t raw)
sox "${raw[@]}" "$work/gap1.raw" trim 0 11025s
sox "${raw[@]}" "$work/gap2.raw" trim 0 17640s
sox "${raw[@]}" "$work/gap3.raw" trim 0 6615s
sox "${raw[@]}" "$work/burst.raw" synth 4410s square 1000 vol 0.8
sox -t raw -r 44100 -c 1 -b 16 -e signed "$work/gap1.raw" \
    -t raw -r 44100 -c 1 -b 16 -e signed "$work/burst.raw" \
    -t raw -r 44100 -c 1 -b 16 -e signed "$work/gap2.raw" \
    -t raw -r 44100 -c 1 -b 16 -e signed "$work/burst.raw" \
    -t raw -r 44100 -c 1 -b 16 -e signed "$work/gap2.raw" \
    -t raw -r 44100 -c 1 -b 16 -e signed "$work/burst.raw" \
    -t raw -r 44100 -c 1 -b 16 -e signed "$work/gap3.raw" \
    -t raw "$work/pulses.raw"
rm -f "$work"/gap*.raw "$work/burst.raw"
# Move the files into place one by one (a test reading meanwhile sees the
# old or the new, identical file).
for f in "$work"/*; do mv -f "$f" "$out/"; done
