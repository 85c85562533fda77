#!/usr/bin/env bash
# Songs saved, reopened and saved again stay the same file: small songs made
# by csvmidi (smf-saved-songs/*.csv, one for each way a save used to change
# on reopening or to play otherwise than the file, and songs drawn at random
# from a fixed seed by smf-generated-songs.py in the shapes a set-up
# measure meets) are opened and saved in format 0 and in format 1, and each
# save is opened and saved once more, three times (SmfFixedPoint.*).
# smf-saves-check.py then requires the second save in format 1 to equal the
# first byte for byte; in format 0, whose texts open as markers, the second
# to differ from the first by that alone and the third to equal the second;
# and every save to play every note at its time with the program, bank
# selects, volume and pan in force that the original gives it, and the
# lyrics, texts and markers at their times, as midicsv reads them.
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
# The songs drawn at random: enough to meet every shape together with the
# others, few enough to check in seconds.
generated=120
seed=83

host_step_folder smffixed
mkdir -p "$out/made" "$out/generated"
for csv in "$here"/smf-saved-songs/*.csv; do
  name=$(basename "${csv%.csv}")
  csvmidi -z "$csv" "$out/made/$name.mid" || { echo "smf-fixed-point: csvmidi cannot make $name" >&2; exit 1; }
done
$python "$here/smf-generated-songs.py" "$out/generated" $generated $seed
for csv in "$out"/generated/*.csv; do
  csvmidi -z "$csv" "${csv%.csv}.mid" || { echo "smf-fixed-point: csvmidi cannot make $csv" >&2; exit 1; }
done

# Real songs from a Debian package (openttd-openmsx, also played by
# smf.capture), where it is installed.
real=/usr/share/games/openttd/baseset/openmsx
folders="$out_t\\made;$out_t\\generated"
if ls "$real"/*.mid >/dev/null 2>&1; then
  mkdir -p "$out/real"
  cp "$real"/*.mid "$out/real/"
  folders="$folders;$out_t\\real"
fi
# One run of the engine saves every set (a Wine process starts slowly on a
# busy machine).
VLW_SMF_FIXED="$folders" host_step_run seqeng_tests.exe 'SmfFixedPoint.*'

failures=0
for set in made generated; do
  originals=()
  for mid in "$out/$set"/*.mid; do
    case "$mid" in *.f[01]-[123].mid) continue ;; esac
    originals+=("$mid")
  done
  [ ${#originals[@]} -ge 14 ] || { echo "smf-fixed-point: only ${#originals[@]} songs in $set" >&2; exit 1; }
  # A line for each of so many generated songs says little: only faults.
  quiet=()
  [ $set = generated ] && quiet=(--quiet)
  $python "$here/smf-saves-check.py" "${quiet[@]}" "${originals[@]}" || failures=$((failures + 1))
  [ $set = generated ] && echo "smf-fixed-point: ${#originals[@]} songs drawn from seed $seed checked"
done

# The real songs: the second save equals the first. (Their divisions are
# not all ones the song keeps, so their times move by rounding; smf.capture
# checks how they play.)
if [ -d "$out/real" ]; then
  same=0
  for mid in "$out"/real/*.mid; do
    case "$mid" in *.f[01]-[123].mid) continue ;; esac
    if cmp -s "${mid%.mid}.f1-1.mid" "${mid%.mid}.f1-2.mid" && cmp -s "${mid%.mid}.f0-2.mid" "${mid%.mid}.f0-3.mid"; then
      same=$((same + 1))
    else
      echo "FAIL $(basename "$mid"): a save differs from the one before" >&2
      failures=$((failures + 1))
    fi
  done
  echo "smf-fixed-point: $same real songs ($real) save as the same file again"
fi
[ $failures -eq 0 ] || exit 1
echo "smf-fixed-point: the made and generated songs save as the same file again and play alike"
