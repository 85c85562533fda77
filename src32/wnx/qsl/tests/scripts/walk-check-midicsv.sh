#!/usr/bin/env bash
# Runs the test whose script walk raises the velocity of three notes by 10
# and inserts a short note on channel 6 at each (undone and redone), and
# writes the song as a "Standard MIDI File"; then reads it with an
# independent tool: midicsv must find the three notes at their new
# velocities, the three inserted notes (channel 5 counted from 0, velocity 1,
# 30 ticks) and the volume controller unchanged.
# Usage: walk-check-midicsv.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../../tests/support/host-step.sh"
host_step_begin qsl-walk-check-midicsv "${1:-}"
host_step_folder qslwalk
VLW_QSL_MIDI_OUT="$out_t" host_step_run nxqsl_tests.exe 'QslWalkHost.Output'
mid="$out/walk.mid"
[ -f "$mid" ] || { echo "qsl-walk-check-midicsv: no walk.mid was written" >&2; exit 1; }

csv=$(midicsv "$mid" 2>&1) || { echo "FAIL midicsv cannot read walk.mid: $csv" >&2; exit 1; }
got=$(midicsv_notes "$csv")
expected="0,0,60,on,110
0,5,72,on,1
30,5,72,off
120,0,60,off
480,0,62,on,90
480,5,72,on,1
510,5,72,off
600,0,62,off
960,0,64,on,100
960,5,72,on,1
990,5,72,off
1080,0,64,off"
if [ "$got" != "$expected" ]; then
  echo "FAIL walk.mid: the notes differ (time,channel,key,on/off,velocity):" >&2
  diff <(echo "$expected") <(echo "$got") | head -20 >&2
  exit 1
fi
controllers=$(awk -F', *' '$3 == "Control_c" && $5 == 7 { print $2 "," $4 "," $6 }' <<<"$csv")
if [ "$controllers" != "480,0,100" ]; then
  echo "FAIL walk.mid: the volume controller is \"$controllers\", not 480,0,100" >&2
  exit 1
fi
echo "qsl-walk-check-midicsv: the walk's velocities and inserted notes are in the file"
