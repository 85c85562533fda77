#!/usr/bin/env bash
# Runs the test that renders the clipboard song as a "Standard MIDI File",
# then reads that file with an independent tool: midicsv must take it for
# a format 1 file of 480 ticks a quarter holding the merged file's notes.
# Usage: clipboard-check-midicsv.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../../tests/support/host-step.sh"
host_step_begin clipboard-check-midicsv "${1:-}"
host_step_folder clipboard
VLW_CLIPBOARD_OUT="$out_t" host_step_run nxshell_tests.exe 'ClipboardSongTest.HostOutput'
mid="$out/clip.mid"
[ -f "$mid" ] || { echo "clipboard-check-midicsv: no clip.mid was written" >&2; exit 1; }

csv=$(midicsv "$mid" 2>&1) || { echo "FAIL midicsv cannot read clip.mid: $csv" >&2; exit 1; }
failures=0
fail() { echo "FAIL clip.mid: $1" >&2; failures=$((failures + 1)); }
header=$(midicsv_header "$csv")
[ "$header" = "1,480" ] || fail "header (format, division) $header != 1,480"
notes=$(midicsv_notes "$csv")
expected=$'0,0,60,on,100\n7,1,64,on,90\n490,0,60,off\n491,1,64,off'
[ "$notes" = "$expected" ] || fail "notes differ:
$notes
expected:
$expected"

if [ $failures -ne 0 ]; then
  echo "clipboard-check-midicsv: $failures check(s) failed" >&2
  exit 1
fi
echo "clipboard-check-midicsv: clip.mid read by midicsv as format 1 with its 2 notes"
