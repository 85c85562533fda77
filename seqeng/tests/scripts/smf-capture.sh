#!/usr/bin/env bash
# Real MIDI files from a Debian package (openttd-openmsx: several chunks,
# tempo changes, controllers and programs) are loaded by the engine and
# played by the transport through the core into the capture ports, four
# times faster than real time (SmfCapturePlayback.*). smf-capture.py then
# finds every note, controller and program that midicsv lists for the file,
# at the time its tempo map gives, among the messages the ports received.
# Skipped (77) when the package is not installed.
# Usage: smf-capture.sh BUILD_DIR
set -uo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/../../../tests/support/host-step.sh"
host_step_begin smf-capture "${1:-}"
python=/usr/bin/python3
songs=/usr/share/games/openttd/baseset/openmsx
files="coconut_run2.mid 5432gone_redfarn.mid chuggachugga.mid"
if ! command -v midicsv >/dev/null; then
  echo "smf-capture: midicsv is not installed" >&2
  exit 1
fi
for f in $files; do
  [ -f "$songs/$f" ] || { echo "smf-capture: $songs/$f is missing (package openttd-openmsx)" >&2; exit 77; }
done

host_step_folder smfcapture
for f in $files; do
  cp "$songs/$f" "$out/"
done
VLW_SMF_CAPTURE="$out_t" host_step_run seqeng_tests.exe 'SmfCapturePlayback.*'
failures=0
for f in $files; do
  if ! $python "$here/smf-capture.py" "$out/$f" "$out/${f%.mid}.played"; then
    echo "FAIL $f: the ports received other messages than the file holds" >&2
    failures=$((failures + 1))
  fi
done
[ $failures -eq 0 ] || exit 1
echo "smf-capture: $(echo $files | wc -w) files played as midicsv lists them"
