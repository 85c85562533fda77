#!/usr/bin/env bash
# Runs the test that writes a series of controllers (controller 7 from 0 to
# 127 over 480 ticks on channel 3) as a "Standard MIDI File", then reads it
# with an independent tool: midicsv must find 128 controller events at
# 480 x v / 127 (truncated) with the values 0..127.
# Usage: controllers-check-midicsv.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../../tests/support/host-step.sh"
host_step_begin controllers-check-midicsv "${1:-}"
host_step_folder editmidi
VLW_EDIT_MIDI_OUT="$out_t" host_step_run nxedit_tests.exe 'InsertControllers.HostOutput'
mid="$out/controllers.mid"
[ -f "$mid" ] || { echo "controllers-check-midicsv: no controllers.mid was written" >&2; exit 1; }

csv=$(midicsv "$mid" 2>&1) || { echo "FAIL midicsv cannot read controllers.mid: $csv" >&2; exit 1; }
got=$(echo "$csv" | awk -F', *' '$3 == "Control_c" && $5 == 7 { print $2 "," $4 "," $6 }')
expected=$(for v in $(seq 0 127); do echo "$((480 * v / 127)),2,$v"; done)
if [ "$got" != "$expected" ]; then
  echo "FAIL controllers.mid: the controller 7 events differ:" >&2
  diff <(echo "$expected") <(echo "$got") | head -20 >&2
  exit 1
fi
echo "controllers-check-midicsv: 128 events of controller 7 as expected"
