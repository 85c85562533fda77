#!/usr/bin/env bash
# Runs the recording cases with VLW_RECORDING_OUT set, so that each writes
# its resulting song as a MIDI file beside the notes the song holds, then
# reads every file with an independent tool: midicsv must take it for a
# format 1 file at the song's division holding exactly those notes.
# Usage: recording-check-midicsv.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../../tests/support/host-step.sh"
host_step_begin recording-check-midicsv "${1:-}"
host_step_folder recording
cases='RecordingPass.*:TakeEdits.ATakeWithAudioIsNotSplitWhileTheMidiTakeIs'
VLW_RECORDING_OUT="$out_t" host_step_run nxshell_tests.exe "$cases"

failures=0
checked=0
fail() { echo "FAIL $1" >&2; failures=$((failures + 1)); }
for list in "$out"/*.notes; do
  [ -f "$list" ] || continue
  name=$(basename "$list" .notes)
  mid="$out/$name.mid"
  checked=$((checked + 1))
  [ -f "$mid" ] || { fail "$name: no MIDI file was written"; continue; }
  csv=$(midicsv "$mid" 2>&1) || { fail "$name: midicsv cannot read it: $csv"; continue; }
  header=$(awk -F', *' '$3 == "Header" { print $4 "," $6 }' <<<"$csv")
  division=$(head -n 1 "$list" | cut -d, -f2 | tr -d '\r')
  [ "$header" = "1,$division" ] || fail "$name: header (format, division) $header != 1,$division"
  # Each note-on with a velocity as time, channel and key.
  notes=$(awk -F', *' '$3 == "Note_on_c" && $6 > 0 { print $2 "," $4 "," $5 }' <<<"$csv" | sort)
  expected=$(tail -n +2 "$list" | tr -d '\r' | sort)
  [ -n "$expected" ] || fail "$name: the song holds no notes"
  [ "$notes" = "$expected" ] || fail "$name: notes differ:
$notes
expected:
$expected"
done
[ $checked -ge 7 ] || fail "only $checked recording cases wrote their result"

if [ $failures -ne 0 ]; then
  echo "recording-check-midicsv: $failures check(s) failed" >&2
  exit 1
fi
echo "recording-check-midicsv: $checked recording results read by midicsv with their notes"
