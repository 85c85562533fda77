#!/usr/bin/env bash
# Songs written as MIDI files by the engine (SmfHostOutput.*, which prints
# each song's events beside its file), read by independent tools: the events
# that midicsv and mido find in each file (smf-dump.py) must equal the song's.
# Usage: smf-check-written.sh BUILD_DIR
set -uo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/../../../tests/support/host-step.sh"
host_step_begin smf-check-written "${1:-}"
python=/usr/bin/python3
if ! command -v midicsv >/dev/null || ! $python -c 'import mido' 2>/dev/null; then
  echo "smf-check-written: midicsv or python3-mido is not installed" >&2
  exit 1
fi

host_step_folder smf
VLW_SMF_OUT="$out_t" host_step_run seqeng_tests.exe 'SmfHostOutput.*'
failures=0
checked=0
for expect in "$out"/*.expect; do
  mid="${expect%.expect}.mid"
  for tool in midicsv mido; do
    if ! $python "$here/smf-dump.py" --$tool "$mid" > "$mid.$tool" || ! diff -u "$expect" "$mid.$tool"; then
      echo "FAIL $(basename "$mid"): $tool reads other events than the song's" >&2
      failures=$((failures + 1))
    fi
  done
  checked=$((checked + 1))
done
[ $checked -ge 4 ] || { echo "smf-check-written: only $checked files were written" >&2; exit 1; }
[ $failures -eq 0 ] || exit 1
echo "smf-check-written: $checked files agree with midicsv and mido"
