#!/usr/bin/env bash
# What the program plays is what the file gives: each small song of
# smf-saved-songs/*.csv (made by csvmidi), and its first saves in format 0
# and format 1 (SmfFixedPoint.*), is loaded by the engine and played by the
# transport through the core into the capture ports (SmfCapturePlayback.*).
# smf-playback.py --played then finds every note of the original file, as
# midicsv reads it, among the notes the ports received, each with the same
# program, bank selects, volume and pan in force on its channel.
# Usage: smf-played-values.sh BUILD_DIR
set -uo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/../../../tests/support/host-step.sh"
host_step_begin smf-played-values "${1:-}"
python=/usr/bin/python3
if ! command -v csvmidi >/dev/null; then
  echo "smf-played-values: midicsv is not installed" >&2
  exit 1
fi

host_step_folder smfplayed
mkdir -p "$out/saved" "$out/played"
for csv in "$here"/smf-saved-songs/*.csv; do
  name=$(basename "${csv%.csv}")
  csvmidi -z "$csv" "$out/saved/$name.mid" || { echo "smf-played-values: csvmidi cannot make $name" >&2; exit 1; }
done
VLW_SMF_FIXED="$out_t\\saved" host_step_run seqeng_tests.exe 'SmfFixedPoint.*'
# Each file and its first save in either format: the later saves are the
# same file (format 1) or differ from it only by texts turned into markers
# (format 0), as smf.fixed_point checks.
for mid in "$out"/saved/*.mid; do
  case "$mid" in *.f[01]-[23].mid) continue ;; esac
  cp "$mid" "$out/played/"
done
VLW_SMF_CAPTURE="$out_t\\played" host_step_run seqeng_tests.exe 'SmfCapturePlayback.*'

failures=0
checked=0
for mid in "$out"/played/*.mid; do
  original="$out/saved/$(basename "$mid" | sed 's/\.f[01]-1\.mid$/.mid/')"
  if ! $python "$here/smf-playback.py" --played "$original" "${mid%.mid}.played"; then
    echo "FAIL $(basename "$mid"): the program plays other values than $(basename "$original") gives" >&2
    failures=$((failures + 1))
  fi
  checked=$((checked + 1))
done
songs=$(ls "$here"/smf-saved-songs/*.csv | wc -l)
[ $checked -ge $((3 * songs)) ] || { echo "smf-played-values: only $checked files were played" >&2; exit 1; }
[ $failures -eq 0 ] || exit 1
echo "smf-played-values: $checked files play every note with the values the original file gives it"
