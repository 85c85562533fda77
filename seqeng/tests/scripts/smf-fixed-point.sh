#!/usr/bin/env bash
# Songs saved, reopened and saved again stay the same file: small songs made
# by csvmidi (smf-saved-songs/*.csv, one for each way a save used to change
# on reopening or to play otherwise than the file) are opened and saved in
# format 0 and in format 1, and each save is opened and saved once more by
# the engine (SmfFixedPoint.*). Each second save must equal the first byte
# for byte, and smf-playback.py must find in the original, the first save
# and the second every note at the same time with the same program, bank
# selects, volume and pan in force, as midicsv reads them. Prints, for each
# song and format, how many midicsv lines each save changes.
# Usage: smf-fixed-point.sh BUILD_DIR
set -uo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/../../../tests/support/host-step.sh"
host_step_begin smf-fixed-point "${1:-}"
python=/usr/bin/python3
if ! command -v csvmidi >/dev/null || ! $python -c 'import mido' 2>/dev/null; then
  echo "smf-fixed-point: midicsv or python3-mido is not installed" >&2
  exit 1
fi

host_step_folder smffixed
for csv in "$here"/smf-saved-songs/*.csv; do
  name=$(basename "${csv%.csv}")
  csvmidi -z "$csv" "$out/$name.mid" || { echo "smf-fixed-point: csvmidi cannot make $name" >&2; exit 1; }
done

VLW_SMF_FIXED="$out_t" host_step_run seqeng_tests.exe 'SmfFixedPoint.*'

# The midicsv lines of B that A lacks, and those of A that B lacks.
changed() {
  diff <(midicsv "$1" | sed 1d) <(midicsv "$2" | sed 1d) | grep -c '^[<>]'
}

failures=0
checked=0
for mid in "$out"/*.mid; do
  case "$mid" in *.f[01]-[12].mid) continue ;; esac
  base="${mid%.mid}"
  name=$(basename "$base")
  for format in 0 1; do
    first="$base.f$format-1.mid"
    second="$base.f$format-2.mid"
    if [ ! -f "$first" ] || [ ! -f "$second" ]; then
      echo "FAIL $name format $format: not saved" >&2
      failures=$((failures + 1))
      continue
    fi
    echo "$name format $format: $(stat -c %s "$mid") -> $(stat -c %s "$first") -> $(stat -c %s "$second") bytes;" \
      "midicsv lines changed: original/first $(changed "$mid" "$first"), first/second $(changed "$first" "$second")"
    if ! cmp -s "$first" "$second"; then
      echo "FAIL $name format $format: the second save differs from the first" >&2
      diff <(midicsv "$first") <(midicsv "$second") | head -20 >&2
      failures=$((failures + 1))
    fi
    if ! $python "$here/smf-playback.py" "$mid" "$first" "$second"; then
      echo "FAIL $name format $format: a save plays otherwise than the original" >&2
      failures=$((failures + 1))
    fi
    checked=$((checked + 1))
  done
done
[ $checked -ge 14 ] || { echo "smf-fixed-point: only $checked saves were checked" >&2; exit 1; }

# Real songs from a Debian package (openttd-openmsx, also played by
# smf.capture), where it is installed: the second save equals the first.
# (Their divisions are not all ones the song keeps, so their times move by
# rounding; smf.capture checks how they play.)
real=/usr/share/games/openttd/baseset/openmsx
if ls "$real"/*.mid >/dev/null 2>&1; then
  mkdir -p "$out/real"
  cp "$real"/*.mid "$out/real/"
  VLW_SMF_FIXED="$out_t\\real" host_step_run seqeng_tests.exe 'SmfFixedPoint.*' >/dev/null
  same=0
  for mid in "$out"/real/*.mid; do
    case "$mid" in *.f[01]-[12].mid) continue ;; esac
    for format in 0 1; do
      if cmp -s "${mid%.mid}.f$format-1.mid" "${mid%.mid}.f$format-2.mid"; then
        same=$((same + 1))
      else
        echo "FAIL $(basename "$mid") format $format: the second save differs from the first" >&2
        failures=$((failures + 1))
      fi
    done
  done
  echo "smf-fixed-point: $same saves of real songs ($real) are the same the second time"
fi
[ $failures -eq 0 ] || exit 1
echo "smf-fixed-point: $checked songs and formats save as the same file the second time and play alike"
