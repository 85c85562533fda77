#!/usr/bin/env bash
# Makes the reference results of the effect tests into the test drive's
# folder fx\oracle: a sine sweep made by sox (sweep.raw, 44100 Hz 16-bit
# signed mono, 20 Hz to 20 kHz over one second) and what scipy and numpy
# compute from it and from the transform cases (see fx-oracle.py).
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
# Move the files into place one by one (a test reading meanwhile sees the
# old or the new, identical file).
for f in "$work"/*; do mv -f "$f" "$out/"; done
