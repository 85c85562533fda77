#!/usr/bin/env bash
# Runs the test in which a second program reads the clipboard after a Copy
# of three notes and a marker, then reads the "Standard MIDI File" form that
# program got with an independent tool: midicsv must take it for a format 1
# file of 480 ticks a quarter holding the three notes and the marker.
# Usage: copy-readback-midicsv.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../../tests/support/host-step.sh"
host_step_begin copy-readback-midicsv "${1:-}"
host_step_folder clipboard
VLW_CLIPBOARD_OUT="$out_t" host_step_run nxedit_tests.exe 'ClipboardReadBack.*'
mid="$out/copy.mid"
[ -f "$mid" ] || { echo "copy-readback-midicsv: no copy.mid was written" >&2; exit 1; }

csv=$(midicsv "$mid" 2>&1) || { echo "FAIL midicsv cannot read copy.mid: $csv" >&2; exit 1; }
failures=0
fail() { echo "FAIL copy.mid: $1" >&2; failures=$((failures + 1)); }
header=$(midicsv_header "$csv")
[ "$header" = "1,480" ] || fail "header (format, division) $header != 1,480"
notes=$(midicsv_notes "$csv")
expected=$'0,0,62,on,100\n120,0,62,off\n480,0,63,on,100\n600,0,63,off\n960,0,64,on,100\n1080,0,64,off'
[ "$notes" = "$expected" ] || fail "notes differ:
$notes
expected:
$expected"
markers=$(echo "$csv" | awk -F', *' '$3 == "Marker_t" { print $2 "," $4 }')
[ "$markers" = '0,"Intro"' ] || fail "markers $markers != 0,\"Intro\""

if [ $failures -ne 0 ]; then
  echo "copy-readback-midicsv: $failures check(s) failed" >&2
  exit 1
fi
echo "copy-readback-midicsv: copy.mid read by midicsv as format 1 with its 3 notes and marker"
