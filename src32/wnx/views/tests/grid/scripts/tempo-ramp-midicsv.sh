#!/usr/bin/env bash
# Runs the test that writes Insert > Series of Tempos from 100.00 to 120.00
# BPM in steps of 1.00 over ticks 0..1920 and saves the song as a Standard
# MIDI File, then reads it with an independent tool: midicsv must list 21
# tempos at ticks 0, 96, ..., 1920 and the end tempo at 1921 (Thru + 1),
# each within a microsecond of 60,000,000 / BPM per quarter note.
# Usage: tempo-ramp-midicsv.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../../../tests/support/host-step.sh"
host_step_begin tempo-ramp-midicsv "${1:-}"
host_step_folder viewsmidi
VLW_VIEWS_MIDI_OUT="$out_t" host_step_run nxviews_tests.exe 'TempoDialogTest.HostOutput'
mid="$out/tempo-ramp.mid"
[ -f "$mid" ] || { echo "tempo-ramp-midicsv: no tempo-ramp.mid was written" >&2; exit 1; }

csv=$(midicsv "$mid" 2>&1) || { echo "FAIL midicsv cannot read tempo-ramp.mid: $csv" >&2; exit 1; }
division=$(midicsv_header "$csv" | cut -d, -f2)
[ "$division" = 480 ] || { echo "FAIL tempo-ramp.mid: division $division, not 480" >&2; exit 1; }
got=$(echo "$csv" | awk -F', *' '$3 == "Tempo" { print $2 "," $4 }')
expected=$( (for k in $(seq 0 20); do echo "$((96 * k)),$((10000 + 100 * k))"; done; echo "1921,12000") )
count_got=$(echo "$got" | wc -l)
[ "$count_got" = 22 ] || { echo "FAIL tempo-ramp.mid: $count_got tempo events, not 22:" >&2; echo "$got" >&2; exit 1; }
bad=$(paste -d, <(echo "$expected") <(echo "$got") | awk -F, '
  { want = 6000000000 / $2; d = $4 - want; if (d < 0) d = -d
    if ($1 != $3 || d > 1) print "tick " $3 " tempo " $4 " us, expected tick " $1 " about " int(want) " us" }')
if [ -n "$bad" ]; then
  echo "FAIL tempo-ramp.mid: the tempo events differ:" >&2
  echo "$bad" >&2
  exit 1
fi
echo "tempo-ramp-midicsv: 21 tempos of the series and the end tempo at Thru + 1 as expected"
