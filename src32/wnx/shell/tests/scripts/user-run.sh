#!/usr/bin/env bash
# The program as a person first meets it: a fresh program folder and Wine
# prefix prepared as tools/run.sh prepares them (tools/wine/prepare-program.sh),
# the program started there on a virtual desktop to play the example song
# (the test UserRun.HostProgram of nxshell_tests answers its boxes, finds
# its frame and control bar and sees it end by itself; UserRun.EveryProgram-
# OfTheFolderStarts starts the main program, its staff view and keyboard
# program and the playlist program), then the notes that reached the output
# port of the first run's set-up (the MIDI port driver's capture file)
# compared with the song as midicsv reads it. Before that it checks that the
# folder holds every program and file a person runs and that the effect
# module is registered in its prefix; after it, that the first run offered
# no test port as an input, and what File > Print of the staff view put into
# the folder's Printed.ps (UserRunPrintTests.cpp), and that the folder
# prepared again keeps a person's own settings. The suite also checks that
# the prefix offers no logging port as an output, that a song with audio
# plays at its tempo (UserRunSoundTests.cpp) and keeps its MIDI and Now with
# the audio through a tempo change and a loop (UserRunAudioSyncTests.cpp),
# and that the file boxes start in the folder's songs
# (UserRunFileBoxTests.cpp).
# Usage: user-run.sh BUILD_DIR
set -uo pipefail
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../../../../..")
build=$(realpath "${1:?usage: user-run.sh BUILD_DIR}")
song="$root/examples/TwoTracks.mid"

program=$(mktemp -d /tmp/vlw-user-run.XXXXXX)
sound_server=
cleanup() {
  VLW_BUILD=$build VLW_PROGRAM_DIR=$program WINEPREFIX=$program/prefix wineserver -k >/dev/null 2>&1 || true
  [ -z "$sound_server" ] || VLW_BUILD=$build bash "$root/tools/wine/program-sound.sh" stop "$program" || true
  rm -rf "$program"
}
trap cleanup EXIT

bash "$root/tools/wine/prepare-program.sh" "$build" "$program" || { echo "user-run: prepare-program.sh failed" >&2; exit 1; }
# On a machine without a sound device the folder's sound server plays the
# wave output, started as tools/run.sh starts it.
if [ -n "$(VLW_BUILD=$build VLW_PROGRAM_DIR=$program bash -c 'source "$1/tools/wine/env.sh"; echo "$VLW_SOUND_SERVER"' _ "$root")" ]; then
  sound_server=1
  VLW_BUILD=$build bash "$root/tools/wine/program-sound.sh" start "$program" >/dev/null \
    || { echo "user-run: the sound server did not start" >&2; exit 1; }
fi

failures=0
fail() { echo "FAIL: $1" >&2; failures=$((failures + 1)); }

# Every program a person runs, beside what it loads and reads.
for f in NORVBRIX.EXE SRK.EXE KSCAPE32.exe Effectrix.DLL NXPlug.DLL VLWNOTE.TTR MASTER.INS INSTRMAP.INI; do
  [ -f "$program/$f" ] || fail "the program folder has no $f"
done
# The effect module is registered in the folder's prefix, from D:.
VLW_BUILD=$build VLW_PROGRAM_DIR=$program bash -c 'source "$1/tools/wine/env.sh"
  "$VLW_WINE" reg query "HKCR\CLSID\{851392E0-DB55-11D0-835E-00609779959B}\InprocServer32" /ve </dev/null 2>/dev/null
  wineserver -k >/dev/null 2>&1' _ "$root" | tr -d '\r' | grep -qi 'D:\\Effectrix.DLL' \
  || fail "the effect module is not registered in the program prefix"

cp "$build/bin/nxshell_tests.exe" "$program/"
# This run is about playing: the first start's settings migration is marked
# done (migration-run.sh tests it).
VLW_BUILD=$build VLW_PROGRAM_DIR=$program bash -c 'source "$1/tools/wine/env.sh"
  "$VLW_WINE" reg add "HKLM\Software\Norvanta Music Software\Norvanta Zelta Brix\6.0" \
    /v "Migrated Existing Preferences" /t REG_DWORD /d 1 /f </dev/null >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1; wineserver -k >/dev/null 2>&1' _ "$root" || true
# What the program's first run chose must be in its own options file.
[ ! -e "$program/VLWSEQ.INI" ] || { echo "user-run: the fresh folder already has VLWSEQ.INI" >&2; exit 1; }

export VLW_PROGRAM_DIR=$program VLW_USER_RUN=1
export VLWMIDI_CAPTURE_LOG='D:\capture.log' VLW_SHOT_DIR='D:\shots'
# From the program folder: Wine starts the programs in D:.
cd "$program"
# The tests' output is shown as it comes (a step that runs out of time
# still shows how far it got) and kept for the checks below; the log is
# there before it is followed.
: >"$program/tests.log"
bash "$root/tools/wine/with-wine.sh" "$build" \
  bash "$root/tools/wine/run.sh" "$program/nxshell_tests.exe" --gtest_filter='UserRun.*' >"$program/tests.log" 2>&1 &
tests=$!
tail --pid=$tests -f "$program/tests.log" 2>/dev/null &
shown=$!
wait $tests
status=$?
wait $shown
log=$(cat "$program/tests.log")
if [ $status -ne 0 ] || grep -q '\[  SKIPPED \]' <<<"$log" || ! grep -qE '\[  PASSED  \] 10' <<<"$log"; then
  echo "user-run: the UserRun tests did not run and pass" >&2
  exit 1
fi
if [ -d "$program/shots" ] && [ -d "$build/testdrive" ]; then
  mkdir -p "$build/testdrive/shots"
  cp "$program/shots/"* "$build/testdrive/shots/" 2>/dev/null || true
fi

# Output port 1 of the options file's output section.
port=$(tr -d '\r' <"$program/VLWSEQ.INI" | sed -n '/^\[MIDI Output Devices\]/,/^\[/ s/^0=//p' | head -1)
[ "$port" = "VLW Capture Synth" ] || fail "the first run's output port is '$port', not VLW Capture Synth"
# The inputs: the keyboard program's loopback port, and none of the ports
# into which only tests inject.
inputs=$(tr -d '\r' <"$program/VLWSEQ.INI" | sed -n '/^\[MIDI Input Devices\]/,/^\[/ s/^[0-9][0-9]*=//p')
grep -qx 'VLW Keyscape In' <<<"$inputs" || fail "the first run's inputs lack VLW Keyscape In: $(echo $inputs)"
! grep -q 'VLW Test In' <<<"$inputs" || fail "the first run offered the tests' ports as inputs: $(echo $inputs)"

# The note-ons (velocity above 0) that reached the port, against the
# song's as midicsv reads them: the same notes, and each channel's in the
# song's order.
compare=$(midicsv "$song" | python3 -c '
import sys
port, log = sys.argv[1], sys.argv[2]
song = []
for row in sys.stdin:
    f = [x.strip() for x in row.split(",")]
    if len(f) >= 6 and f[2] == "Note_on_c" and int(f[5]) > 0:
        song.append((int(f[1]), int(f[3]), int(f[4])))
song.sort(key=lambda n: n[0])
played = []
try:
    lines = open(log).read().splitlines()
except OSError:
    lines = []
for line in lines:
    f = line.split("\t")
    if len(f) >= 3 and f[0] == port and f[1] == "1":
        m = int(f[2], 16)
        if m & 0xF0 == 0x90 and (m >> 16) & 0x7F:
            played.append((m & 0x0F, (m >> 8) & 0x7F))
want = [(c, k) for _, c, k in song]
problems = []
if len(played) != len(want):
    problems.append("%d notes played, the song has %d" % (len(played), len(want)))
for chan in sorted(set(c for c, _ in want)):
    if [k for c, k in played if c == chan] != [k for c, k in want if c == chan]:
        problems.append("channel %d did not play its notes in the song order" % (chan + 1))
print("\n".join(problems) if problems else "OK %d" % len(played))
' "$port" "$program/capture.log")
case "$compare" in
  OK*) count_played=${compare#OK } ;;
  *) while IFS= read -r problem; do fail "$problem"; done <<<"$compare" ;;
esac

# What File > Print printed from the staff view (UserRun.TheStaffViewPrints-
# IntoTheFoldersPrintedFile) into the folder's Printed.ps, read by
# independent tools: a PDF of one page or more whose first page holds the
# song's title and its staff.
printed="$program/Printed.ps"
if [ ! -s "$printed" ]; then
  fail "nothing was printed into Printed.ps"
elif ! ps2pdf "$printed" "$program/printed.pdf"; then
  fail "ps2pdf refused Printed.ps"
else
  printed_pages=$(pdfinfo "$program/printed.pdf" | awk '/^Pages:/ {print $2}')
  [ "${printed_pages:-0}" -ge 1 ] || fail "Printed.ps holds no page"
  pdftotext -f 1 -l 1 -layout "$program/printed.pdf" - | grep -q "Harbour Lights" \
    || fail "the printed page has not the song's title"
  pdftoppm -r 100 -gray -f 1 -l 1 -singlefile "$program/printed.pdf" "$program/printed-1"
  # (The bar lines of a single staff are too short for the rule's count.)
  read -r staff_lines _ < <(/usr/bin/python3 "$root/tests/support/page-rules.py" "$program/printed-1.pgm")
  [ "${staff_lines:-0}" -ge 5 ] || fail "the printed page has $staff_lines staff-line rows, a staff has five"
  if [ -d "$build/testdrive" ]; then
    mkdir -p "$build/testdrive/shots"
    pdftoppm -r 60 -png -f 1 -l 1 "$program/printed.pdf" "$build/testdrive/shots/user-run-printed-page"
  fi
fi

# Prepared again: instrument files the person changed are kept, with the
# shipped ones beside them as NAME.new, and so are the INI's folders; the
# MASTER.INS a folder got from an earlier preparation, unchanged, is
# replaced by the shipped one.
shipped="$root/src32/wnx/NORVBRIX"
printf '\n[Mine]\n0=My Sound\n' >>"$program/MASTER.INS"
printf '; Norvanta Instrument Assignments.\n0=General MIDI\n' >"$program/INSTRMAP.INI"
cp "$program/MASTER.INS" "$program/mine.ins"
bash "$root/tools/wine/prepare-program.sh" "$build" "$program" >/dev/null || fail "prepare-program.sh failed when run again"
cmp -s "$program/MASTER.INS" "$program/mine.ins" || fail "preparing the folder again replaced the person's MASTER.INS"
cmp -s "$program/MASTER.INS.new" "$shipped/MASTER.INS" || fail "preparing the folder again put no MASTER.INS.new beside the person's"
cmp -s "$program/INSTRMAP.INI.new" "$shipped/INSTRMAP.INI" || fail "preparing the folder again put no INSTRMAP.INI.new beside the person's"
# The folders the file boxes start in: a person's own "WorkFileDir" stays,
# a missing "WaveFileDir" is the songs folder again.
ini_value() { tr -d '\r' <"$program/NORVZL.INI" | sed -n "s/^$1=//p"; }
sed -i -e 's/^WorkFileDir=.*/WorkFileDir=D:\\Mine/' -e '/^WaveFileDir=/d' "$program/NORVZL.INI"
bash "$root/tools/wine/prepare-program.sh" "$build" "$program" >/dev/null || fail "prepare-program.sh failed when run again"
[ "$(ini_value WorkFileDir)" = 'D:\Mine' ] || fail "preparing the folder again replaced the person's WorkFileDir: $(ini_value WorkFileDir)"
[ "$(ini_value WaveFileDir)" = 'D:\Songs' ] || fail "preparing the folder again set WaveFileDir to '$(ini_value WaveFileDir)', not D:\Songs"
if git -C "$root" show e31d2c9:src32/wnx/NORVBRIX/MASTER.INS >"$program/MASTER.INS" 2>/dev/null; then
  rm -f "$program/.MASTER.INS.placed"
  bash "$root/tools/wine/prepare-program.sh" "$build" "$program" >/dev/null || fail "prepare-program.sh failed when run again"
  cmp -s "$program/MASTER.INS" "$shipped/MASTER.INS" || fail "the MASTER.INS of an earlier preparation was not replaced"
else
  echo "user-run: no git history here: the earlier MASTER.INS is not tried"
fi

if [ $failures -ne 0 ]; then
  echo "--- VLWSEQ.INI:"; cat "$program/VLWSEQ.INI"
  echo "--- capture.log ($(wc -l <"$program/capture.log" 2>/dev/null || echo no file) lines):"
  head -5 "$program/capture.log" 2>/dev/null
  echo "user-run: $failures check(s) failed" >&2
  exit 1
fi
echo "user-run: the first run chose $port; it played the song's ${count_played:-0} notes and ended at the song's end;"
echo "user-run: File > Print put ${printed_pages:-0} page(s) of the staff view into Printed.ps"
