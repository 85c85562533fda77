#!/usr/bin/env bash
# Makes the files of the wave-import tests with sox, into the test drive's
# folder import\sox:
#   stereo8.wav   22050 Hz, 8-bit unsigned stereo (300 Hz left, 500 Hz right)
#   stereo8-left.raw, stereo8-right.raw
#                 sox's own conversion of each channel to 44100 Hz 16-bit
#                 signed mono (raw little-endian samples)
#   stereo8-left16.raw, stereo8-right16.raw
#                 each channel only widened to 16-bit signed, at 22050 Hz
#   ima.wav       IMA ADPCM mono, a compressed format the import refuses
# Files are made under a temporary name and moved into place, so a test
# reading them meanwhile sees either the old or the new, identical file.
# Usage: import-sox-inputs.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../../../../tests/support/host-step.sh"
host_step_begin import-sox-inputs "${1:-}"

out="$VLW_TEST_DRIVE/import/sox"
mkdir -p "$out"
work=$(mktemp -d "$out/.make.XXXXXX")
trap 'rm -rf "$work"' EXIT

sox -D -r 22050 -n -r 22050 -c 2 -b 8 -e unsigned "$work/stereo8.wav" \
  synth 11025s sine 300 sine 500 gain -3
for side in left:1 right:2; do
  sox -D "$work/stereo8.wav" -r 44100 -b 16 -e signed -c 1 -t raw "$work/stereo8-${side%%:*}.raw" \
    remix "${side##*:}"
  sox -D "$work/stereo8.wav" -b 16 -e signed -c 1 -t raw "$work/stereo8-${side%%:*}16.raw" \
    remix "${side##*:}"
done
sox -D -r 8000 -n -r 8000 -c 1 -e ima-adpcm "$work/ima.wav" synth 1010s sine 300

for f in "$work"/*; do
  mv -f "$f" "$out/"
done
echo "import inputs in $out: $(cd "$out" && ls | tr '\n' ' ')"
