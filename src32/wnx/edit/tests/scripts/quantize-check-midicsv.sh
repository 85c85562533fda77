#!/usr/bin/env bash
# Runs the test that quantizes notes at 50, 70 and 130 ticks (resolution
# 120 at 480 ticks a quarter) at full strength on channel 1 and at half
# strength on channel 2 and writes the song as a "Standard MIDI File", then
# reads it with an independent tool: midicsv must find the note-ons at 0,
# 120, 120 on channel 1 and at 25, 95, 125 on channel 2, each note as long
# as before (120 ticks).
# Usage: quantize-check-midicsv.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../../tests/support/host-step.sh"
host_step_begin quantize-check-midicsv "${1:-}"
host_step_folder editquantize
VLW_EDIT_MIDI_OUT="$out_t" host_step_run nxedit_tests.exe 'QuantizeHost.Output'
mid="$out/quantize.mid"
[ -f "$mid" ] || { echo "quantize-check-midicsv: no quantize.mid was written" >&2; exit 1; }

csv=$(midicsv "$mid" 2>&1) || { echo "FAIL midicsv cannot read quantize.mid: $csv" >&2; exit 1; }
# channel, time, key and length of each note, from its note-on and the
# note-off (or note-on of velocity 0) that ends it.
got=$(echo "$csv" | awk -F', *' '
  $3 == "Note_on_c" && $6 > 0 { start[$4 "," $5] = $2; next }
  ($3 == "Note_off_c" || ($3 == "Note_on_c" && $6 == 0)) && (($4 "," $5) in start) {
    k = $4 "," $5; print $4 "," start[k] "," $5 "," $2 - start[k]; delete start[k] }' | sort -t, -k1,1n -k2,2n -k3,3n)
expected="0,0,60,120
0,120,62,120
0,120,64,120
1,25,60,120
1,95,62,120
1,125,64,120"
if [ "$got" != "$expected" ]; then
  echo "FAIL quantize.mid: the notes differ (channel,time,key,length):" >&2
  diff <(echo "$expected") <(echo "$got") | head -20 >&2
  exit 1
fi
echo "quantize-check-midicsv: six notes where the grid puts them"
