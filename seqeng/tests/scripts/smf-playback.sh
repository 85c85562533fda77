#!/usr/bin/env bash
# MIDI files play as they were written: files that csvmidi and mido make
# (no tempo at the start, conductor data in later chunks, set-up values of a
# chunk with several channels, set-up values given more than once and by the
# conductor chunk, values changed between the file's first note and a
# chunk's own, timed system-exclusive changes in a chunk without notes)
# are loaded by the engine, which prints the notes the song plays (in
# seconds, from its tempo map) and saves the song as format 0 and format 1
# (SmfPlayback.*). smf-playback.py then finds, from midicsv's view of each
# file, every note at the same time in seconds with the same program, bank,
# volume and pan in force, and the system-exclusive messages at their times.
# Usage: smf-playback.sh BUILD_DIR
set -uo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/../../../tests/support/host-step.sh"
host_step_begin smf-playback "${1:-}"
python=/usr/bin/python3
if ! command -v csvmidi >/dev/null || ! $python -c 'import mido' 2>/dev/null; then
  echo "smf-playback: midicsv or python3-mido is not installed" >&2
  exit 1
fi

host_step_folder smfplay

# No tempo before tick 1920: 120 BPM until then.
cat > "$out/no-tempo.csv" <<'CSV'
0, 0, Header, 1, 2, 480
1, 0, Start_track
1, 0, Title_t, "No tempo"
1, 0, Time_signature, 4, 2, 24, 8
1, 1920, Tempo, 400000
1, 1920, End_track
2, 0, Start_track
2, 0, Program_c, 0, 4
2, 0, Note_on_c, 0, 60, 90
2, 480, Note_on_c, 0, 62, 90
2, 960, Note_on_c, 0, 64, 90
2, 1440, Note_on_c, 0, 65, 90
2, 1920, Note_on_c, 0, 67, 90
2, 2400, Note_on_c, 0, 69, 90
2, 2880, Note_on_c, 0, 71, 90
2, 3000, Note_off_c, 0, 60, 0
2, 3000, Note_off_c, 0, 62, 0
2, 3000, Note_off_c, 0, 64, 0
2, 3000, Note_off_c, 0, 65, 0
2, 3000, Note_off_c, 0, 67, 0
2, 3000, Note_off_c, 0, 69, 0
2, 3000, Note_off_c, 0, 71, 0
2, 3000, End_track
0, 0, End_of_file
CSV

# Tempos and the meter only in the third chunk; one tempo that hundredths
# of BPM cannot hold exactly.
cat > "$out/later-conductor.csv" <<'CSV'
0, 0, Header, 1, 3, 96
1, 0, Start_track
1, 0, Title_t, "Later conductor"
1, 0, End_track
2, 0, Start_track
2, 0, Program_c, 3, 40
2, 0, Note_on_c, 3, 50, 80
2, 96, Note_on_c, 3, 50, 0
2, 200, Note_on_c, 3, 52, 80
2, 300, Note_on_c, 3, 52, 0
2, 400, Note_on_c, 3, 53, 80
2, 600, Note_on_c, 3, 55, 80
2, 800, Note_on_c, 3, 57, 80
2, 900, Note_off_c, 3, 53, 0
2, 900, Note_off_c, 3, 55, 0
2, 900, Note_off_c, 3, 57, 0
2, 900, End_track
3, 0, Start_track
3, 0, Tempo, 600000
3, 0, Time_signature, 3, 2, 24, 8
3, 288, Tempo, 400000
3, 576, Tempo, 523000
3, 576, Key_signature, -2, "major"
3, 576, End_track
0, 0, End_of_file
CSV

# One chunk sets up two channels (bank, program, volume, pan each).
cat > "$out/two-channels.csv" <<'CSV'
0, 0, Header, 1, 2, 120
1, 0, Start_track
1, 0, Tempo, 500000
1, 0, End_track
2, 0, Start_track
2, 0, Control_c, 0, 0, 1
2, 0, Control_c, 0, 32, 2
2, 0, Program_c, 0, 10
2, 0, Control_c, 0, 7, 90
2, 0, Control_c, 0, 10, 30
2, 0, Program_c, 1, 20
2, 0, Control_c, 1, 7, 70
2, 0, Control_c, 1, 10, 100
2, 120, Note_on_c, 0, 60, 100
2, 180, Note_on_c, 1, 48, 100
2, 240, Note_on_c, 0, 60, 0
2, 300, Note_on_c, 1, 48, 0
2, 360, Note_on_c, 0, 62, 100
2, 480, Note_on_c, 0, 62, 0
2, 480, End_track
0, 0, End_of_file
CSV

# Values given twice in the set-up part, and the conductor chunk (with a
# reset, so that the writer plans set-up room) changing the volume of the
# channel later still; a patch change after the first note is music.
cat > "$out/value-in-force.csv" <<'CSV'
0, 0, Header, 1, 2, 480
1, 0, Start_track
1, 0, Tempo, 500000
1, 0, System_exclusive, 5, 126, 127, 9, 1, 247
1, 100, Control_c, 2, 7, 40
1, 100, End_track
2, 0, Start_track
2, 0, Program_c, 2, 5
2, 0, Control_c, 2, 7, 100
2, 0, Control_c, 2, 10, 64
2, 10, Control_c, 2, 0, 3
2, 10, Program_c, 2, 9
2, 10, Control_c, 2, 7, 80
2, 20, Control_c, 2, 10, 20
2, 480, Note_on_c, 2, 60, 100
2, 960, Note_on_c, 2, 60, 0
2, 1200, Program_c, 2, 11
2, 1440, Note_on_c, 2, 64, 100
2, 1920, Note_on_c, 2, 64, 0
2, 1920, End_track
0, 0, End_of_file
CSV

# A chunk of system-exclusive data only: a reset and a message a beat apart
# before the music set it up (the reset alone in its bank, so that the
# writer plans set-up room); the fades after the first note are timed.
cat > "$out/timed-sysex.csv" <<'CSV'
0, 0, Header, 1, 3, 480
1, 0, Start_track
1, 0, Tempo, 500000
1, 0, End_track
2, 0, Start_track
2, 0, System_exclusive, 5, 126, 127, 9, 1, 247
2, 480, System_exclusive, 7, 127, 127, 4, 1, 0, 100, 247
2, 1200, System_exclusive, 7, 127, 127, 4, 1, 0, 80, 247
2, 1920, System_exclusive, 7, 127, 127, 4, 1, 0, 60, 247
2, 2400, System_exclusive, 7, 127, 127, 4, 1, 0, 40, 247
2, 2400, End_track
3, 0, Start_track
3, 0, Program_c, 0, 1
3, 960, Note_on_c, 0, 60, 100
3, 1440, Note_on_c, 0, 62, 100
3, 1920, Note_on_c, 0, 64, 100
3, 2400, Note_on_c, 0, 65, 100
3, 2880, Note_off_c, 0, 60, 0
3, 2880, Note_off_c, 0, 62, 0
3, 2880, Note_off_c, 0, 64, 0
3, 2880, Note_off_c, 0, 65, 0
3, 2880, End_track
0, 0, End_of_file
CSV

# A chunk whose pan changes after the file's first note but before its own
# first note (with a reset, so that the writer plans set-up room): the
# value in force at its notes is the later pan, not the first one.
cat > "$out/pan-before-own-notes.csv" <<'CSV'
0, 0, Header, 1, 3, 96
1, 0, Start_track
1, 0, Time_signature, 4, 2, 24, 8
1, 0, Tempo, 500000
1, 0, End_track
2, 0, Start_track
2, 0, System_exclusive, 5, 126, 127, 9, 1, 247
2, 24, Note_on_c, 1, 72, 90
2, 96, Note_off_c, 1, 72, 0
2, 96, End_track
3, 0, Start_track
3, 0, Control_c, 0, 10, 34
3, 0, Control_c, 0, 7, 100
3, 96, Control_c, 0, 10, 64
3, 100, Control_c, 0, 7, 80
3, 192, Note_on_c, 0, 60, 90
3, 288, Note_off_c, 0, 60, 0
3, 288, Note_on_c, 0, 62, 90
3, 384, Note_off_c, 0, 62, 0
3, 384, End_track
0, 0, End_of_file
CSV

status=0
for csv in "$out"/*.csv; do
  csvmidi -z "$csv" "${csv%.csv}.mid" || status=1
  rm "$csv"
done

# mido: the tempo in the second chunk, a set-up part on two channels given
# twice, and timed messages in a chunk without notes.
$python - "$out/mido-mixed.mid" <<'PY' || status=1
import sys, mido
M, Meta = mido.Message, mido.MetaMessage
f = mido.MidiFile(type=1, ticks_per_beat=120)
f.tracks.append(mido.MidiTrack([Meta('track_name', name='Mixed')]))
f.tracks.append(mido.MidiTrack([Meta('set_tempo', tempo=750000, time=0), Meta('set_tempo', tempo=450000, time=360)]))
f.tracks.append(mido.MidiTrack([
    M('program_change', channel=4, program=30), M('control_change', channel=4, control=7, value=60),
    M('program_change', channel=5, program=31), M('program_change', channel=4, program=33, time=5),
    M('control_change', channel=5, control=10, value=10, time=5),
    M('note_on', channel=4, note=70, velocity=90, time=110), M('note_on', channel=5, note=71, velocity=90, time=60),
    M('note_off', channel=4, note=70, time=200), M('note_off', channel=5, note=71, time=100),
    M('note_on', channel=4, note=72, velocity=90, time=20), M('note_off', channel=4, note=72, time=240)]))
f.tracks.append(mido.MidiTrack([
    M('sysex', data=[0x7E, 0x7F, 0x09, 0x01]), M('sysex', data=[0x7F, 0x7F, 0x04, 0x01, 0x00, 0x50], time=480),
    M('sysex', data=[0x7F, 0x7F, 0x04, 0x01, 0x00, 0x30], time=240)]))
f.save(sys.argv[1])
PY
[ $status -eq 0 ] || { echo "smf-playback: the tools could not make the inputs" >&2; exit 1; }

VLW_SMF_PLAY="$out_t" host_step_run seqeng_tests.exe 'SmfPlayback.*'
failures=0
checked=0
for mid in "$out"/*.mid; do
  base="${mid%.mid}"
  if ! $python "$here/smf-playback.py" "$mid" "$base.format0" "$base.format1" ||
     ! $python "$here/smf-playback.py" --song "$mid" "$base.song"; then
    echo "FAIL $(basename "$mid"): the engine plays it otherwise" >&2
    failures=$((failures + 1))
  fi
  checked=$((checked + 1))
done
[ $checked -ge 6 ] || { echo "smf-playback: only $checked files were made" >&2; exit 1; }
[ $failures -eq 0 ] || exit 1
echo "smf-playback: $checked files play alike as loaded and as saved in formats 0 and 1"
