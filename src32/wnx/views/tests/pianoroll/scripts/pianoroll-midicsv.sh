#!/usr/bin/env bash
# Runs the piano roll's host-output test, which edits songs with the view's
# tools and saves each as a Standard MIDI File, then reads the files with an
# independent tool (midicsv): the select drag's moved and copied notes, a
# velocity stroke's 100 velocities, and a controller line's events for each
# controller kind (one per row change, 21 in all, values as drawn).
# Usage: pianoroll-midicsv.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../../../tests/support/host-step.sh"
host_step_begin pianoroll-midicsv "${1:-}"
host_step_folder viewsmidi
VLW_VIEWS_MIDI_OUT="$out_t" host_step_run nxviews_tests.exe 'NoteViewMidiOutput.HostOutput'

fail() { echo "FAIL $*" >&2; exit 1; }
read_csv() {
  [ -f "$out/$1" ] || fail "no $1 was written"
  csv=$(midicsv "$out/$1" 2>&1) || fail "midicsv cannot read $1: $csv"
}
# Note starts as time:key, in time order.
starts() { midicsv_notes "$csv" | awk -F, '$4 == "on" { print $1 ":" $3 }' | paste -sd' '; }

read_csv drag-move.mid
got=$(starts)
[ "$got" = "240:58 720:60 1920:64" ] || fail "drag-move.mid: notes $got, not 240:58 720:60 1920:64"

read_csv drag-copy.mid
got=$(starts)
[ "$got" = "0:59 240:58 480:61 720:60 1920:64" ] ||
  fail "drag-copy.mid: notes $got, not 0:59 240:58 480:61 720:60 1920:64"

read_csv velocities.mid
count=$(midicsv_notes "$csv" | awk -F, '$4 == "on" && $5 == 100' | wc -l)
others=$(midicsv_notes "$csv" | awk -F, '$4 == "on" && $5 != 100' | wc -l)
[ "$count" = 100 ] && [ "$others" = 0 ] ||
  fail "velocities.mid: $count notes of velocity 100 and $others others, not 100 and 0"

# The line writes at ticks 0, 8, ..., 160 rows 0..20.
expect_line() {
  local kind=$1 k v
  for k in $(seq 0 20); do
    case $kind in
      1) v=$((16384 - 128 * k)); [ $v -gt 16383 ] && v=16383; echo "$((8 * k)),Pitch_bend_c,4,$v" ;;
      2) echo "$((8 * k)),Channel_aftertouch_c,4,$((127 - k))" ;;
      3) echo "$((8 * k)),Control_c,4,7,$((127 - k))" ;;
      4) for m in "101,2" "100,44" "6,$((127 - k))" "38,127"; do echo "$((8 * k)),Control_c,4,$m"; done ;;
      5) for m in "99,7" "98,104" "6,$((127 - k))" "38,127"; do echo "$((8 * k)),Control_c,4,$m"; done ;;
    esac
  done
}
for kind in 1 2 3 4 5; do
  read_csv "line-$kind.mid"
  got=$(echo "$csv" | awk -F', *' '$3 ~ /^(Pitch_bend_c|Channel_aftertouch_c|Control_c)$/ && $4 == 4 {
    line = $2; for (i = 3; i <= NF; i++) line = line "," $i; print line }')
  expected=$(expect_line "$kind")
  if [ "$got" != "$expected" ]; then
    echo "FAIL line-$kind.mid: the events differ (expected, got):" >&2
    diff <(echo "$expected") <(echo "$got") >&2
    exit 1
  fi
done
echo "pianoroll-midicsv: the drag's moved and copied notes, 100 drawn velocities and each kind's line as expected"
