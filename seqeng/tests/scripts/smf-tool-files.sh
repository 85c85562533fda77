#!/usr/bin/env bash
# MIDI files made by independent tools, read by the engine. csvmidi (from
# midicsv) and mido make files with running status, note-ons of velocity 0
# as note-offs, system-exclusive messages continued in F7 packets and F7
# escapes, formats 0, 1 and 2 and chunks of odd length; one is wrapped into
# an RMID form behind a LIST chunk; divisions that the song holds as they
# are and divisions it rescales (384, 960, 1000 and an SMPTE division), with
# texts, lyrics, markers, parameter changes and bank selects. Their events
# as midicsv reads them (smf-dump.py, times scaled to the song's ticks) must
# equal the events of the songs the engine reads from them (SmfToolFiles.*,
# which prints them and the song's ticks a quarter beside the files).
# Usage: smf-tool-files.sh BUILD_DIR
set -uo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/../../../tests/support/host-step.sh"
host_step_begin smf-tool-files "${1:-}"
python=/usr/bin/python3
if ! command -v csvmidi >/dev/null || ! $python -c 'import mido' 2>/dev/null; then
  echo "smf-tool-files: midicsv or python3-mido is not installed" >&2
  exit 1
fi

host_step_folder smf

# Format 0: running status across channels, note-offs of both kinds, the
# channel messages, a message continued in a packet and an escape packet.
cat > "$out/running0.csv" <<'CSV'
0, 0, Header, 0, 1, 96
1, 0, Start_track
1, 0, Title_t, "Running"
1, 0, Tempo, 500000
1, 0, Time_signature, 3, 2, 24, 8
1, 0, Key_signature, 2, "major"
1, 0, Note_on_c, 0, 60, 100
1, 0, Note_on_c, 0, 64, 90
1, 10, Note_on_c, 3, 48, 80
1, 24, Note_on_c, 0, 60, 0
1, 30, Note_off_c, 0, 64, 0
1, 40, Control_c, 3, 1, 50
1, 41, Control_c, 3, 1, 51
1, 50, Pitch_bend_c, 3, 9000
1, 60, Channel_aftertouch_c, 3, 33
1, 70, Poly_aftertouch_c, 3, 48, 22
1, 80, Program_c, 3, 17
1, 96, Note_off_c, 3, 48, 64
1, 200, System_exclusive, 3, 67, 16, 76
1, 200, System_exclusive_packet, 4, 0, 0, 126, 247
1, 400, System_exclusive_packet, 2, 248, 250
1, 500, Tempo, 600000
1, 576, Time_signature, 2, 1, 24, 8
1, 576, Key_signature, -3, "minor"
1, 600, Note_on_c, 9, 36, 127
1, 610, Note_on_c, 9, 36, 0
1, 700, End_track
0, 0, End_of_file
CSV

# Format 1: a conductor chunk, set-up messages and tracks of odd length.
cat > "$out/multi1.csv" <<'CSV'
0, 0, Header, 1, 3, 120
1, 0, Start_track
1, 0, Title_t, "Multi"
1, 0, Tempo, 400000
1, 0, Time_signature, 6, 3, 24, 8
1, 720, Tempo, 750000
1, 1440, Time_signature, 4, 2, 24, 8
1, 1440, End_track
2, 0, Start_track
2, 0, Title_t, "Piano"
2, 0, System_exclusive, 5, 126, 127, 9, 1, 247
2, 0, Control_c, 1, 7, 100
2, 0, Note_on_c, 1, 72, 64
2, 100, Note_on_c, 1, 74, 65
2, 200, Note_off_c, 1, 72, 0
2, 210, Note_off_c, 1, 74, 0
2, 300, Control_c, 1, 10, 30
2, 1000, System_exclusive, 4, 65, 16, 18, 247
2, 1440, End_track
3, 0, Start_track
3, 0, Note_on_c, 2, 40, 100
3, 0, Note_on_c, 2, 40, 101
3, 50, Note_on_c, 2, 40, 0
3, 60, Note_on_c, 2, 40, 0
3, 61, Note_on_c, 2, 41, 102
3, 121, End_track
0, 0, End_of_file
CSV

# Format 2: independent patterns, each read into a track of its own.
cat > "$out/pattern2.csv" <<'CSV'
0, 0, Header, 2, 2, 480
1, 0, Start_track
1, 0, Tempo, 500000
1, 0, Note_on_c, 0, 50, 90
1, 480, Note_on_c, 0, 50, 0
1, 480, End_track
2, 0, Start_track
2, 0, Note_on_c, 1, 51, 91
2, 240, Note_off_c, 1, 51, 0
2, 960, End_track
0, 0, End_of_file
CSV

# Rescaled divisions: texts, markers and cue points of the first chunk,
# texts and lyrics of a later one, bank selects and a registered parameter
# change after the first note (the bank selects while no note sounds, so
# that they fold into the patch change).
cat > "$out/rescale384.csv" <<'CSV'
0, 0, Header, 1, 2, 384
1, 0, Start_track
1, 0, Tempo, 500000
1, 100, Text_t, "Intro"
1, 768, Marker_t, "Verse"
1, 1152, Cue_point_t, "Hit"
1, 1152, End_track
2, 0, Start_track
2, 0, Title_t, "Lead"
2, 10, Note_on_c, 0, 60, 100
2, 50, Text_t, "Soft here"
2, 150, Note_off_c, 0, 60, 0
2, 200, Control_c, 0, 0, 1
2, 200, Control_c, 0, 32, 5
2, 200, Program_c, 0, 24
2, 300, Control_c, 0, 101, 0
2, 300, Control_c, 0, 100, 0
2, 300, Control_c, 0, 6, 2
2, 300, Control_c, 0, 38, 0
2, 384, Lyric_t, "Hel"
2, 480, Lyric_t, "lo "
2, 577, Note_on_c, 0, 62, 77
2, 1001, Note_on_c, 0, 62, 0
2, 1001, End_track
0, 0, End_of_file
CSV

# Format 0 at 960: a text of the only chunk is a marker; a non-registered
# parameter change; a bank select by controller 0 alone.
cat > "$out/rescale960.csv" <<'CSV'
0, 0, Header, 0, 1, 960
1, 0, Start_track
1, 0, Tempo, 600000
1, 0, Note_on_c, 0, 48, 100
1, 7, Note_on_c, 1, 55, 90
1, 960, Text_t, "Bridge"
1, 1441, Note_on_c, 0, 48, 0
1, 1443, Note_on_c, 1, 55, 0
1, 1920, Control_c, 1, 99, 1
1, 1920, Control_c, 1, 98, 2
1, 1920, Control_c, 1, 6, 64
1, 1920, Control_c, 1, 38, 3
1, 2400, Control_c, 1, 0, 8
1, 2400, Program_c, 1, 3
1, 2401, Note_on_c, 1, 57, 90
1, 3359, Note_off_c, 1, 57, 0
1, 3359, End_track
0, 0, End_of_file
CSV

# Division 1000, a conductor chunk with a meter and key, a marker of a later
# chunk (a text there).
cat > "$out/rescale1000.csv" <<'CSV'
0, 0, Header, 1, 2, 1000
1, 0, Start_track
1, 0, Tempo, 480000
1, 0, Time_signature, 3, 2, 24, 8
1, 3000, Key_signature, 1, "major"
1, 3000, End_track
2, 0, Start_track
2, 3, Note_on_c, 2, 70, 100
2, 333, Marker_t, "Later"
2, 999, Note_off_c, 2, 70, 0
2, 1001, Note_on_c, 2, 72, 100
2, 1500, Lyric_t, "day"
2, 2997, Note_off_c, 2, 72, 0
2, 2997, End_track
0, 0, End_of_file
CSV

# An SMPTE division (25 frames of 40 ticks), taken as ticks per quarter.
cat > "$out/smpte.csv" <<'CSV'
0, 0, Header, 1, 2, 59176
1, 0, Start_track
1, 0, Tempo, 500000
1, 7397, Text_t, "Cue"
1, 7397, End_track
2, 0, Start_track
2, 0, Note_on_c, 9, 36, 100
2, 14794, Note_on_c, 9, 36, 0
2, 29588, Note_on_c, 9, 38, 100
2, 36985, Note_on_c, 9, 38, 0
2, 59176, Control_c, 9, 101, 0
2, 59176, Control_c, 9, 100, 1
2, 59176, Control_c, 9, 6, 64
2, 59176, Control_c, 9, 38, 0
2, 88764, Note_on_c, 9, 42, 100
2, 118352, Note_on_c, 9, 42, 0
2, 118352, End_track
0, 0, End_of_file
CSV

status=0
for csv in "$out"/*.csv; do
  csvmidi -z "$csv" "${csv%.csv}.mid" || status=1
  rm "$csv"
done

# mido: a format 1 file with sysex and overlapping notes.
$python - "$out/mido1.mid" <<'PY' || status=1
import sys, mido
f = mido.MidiFile(type=1, ticks_per_beat=96)
c = mido.MidiTrack([mido.MetaMessage('set_tempo', tempo=600000), mido.MetaMessage('key_signature', key='D')])
t = mido.MidiTrack([mido.Message('note_on', note=60, velocity=90, time=0),
                    mido.Message('note_on', note=62, velocity=80, time=10),
                    mido.Message('sysex', data=[0x41, 0x10, 0x42], time=5),
                    mido.Message('note_off', note=60, time=20),
                    mido.Message('control_change', control=64, value=127, time=0),
                    mido.Message('note_off', note=62, time=30)])
f.tracks += [c, t]
f.save(sys.argv[1])
PY

# The format 1 file inside an RMID form, behind a LIST chunk.
$python - "$out/multi1.mid" "$out/multi1-riff.rmi" <<'PY' || status=1
import struct, sys
smf = open(sys.argv[1], 'rb').read()
def chunk(tag, data):
    return tag + struct.pack('<I', len(data)) + data + b'\0' * (len(data) & 1)
info = chunk(b'LIST', b'INFO' + chunk(b'INAM', b'Multi\0'))
body = b'RMID' + info + chunk(b'data', smf)
open(sys.argv[2], 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
PY

[ $status -eq 0 ] || { echo "smf-tool-files: the tools could not make the inputs" >&2; exit 1; }

VLW_SMF_TOOLS="$out_t" host_step_run seqeng_tests.exe 'SmfToolFiles.*'
# The expected events, in the ticks of the song the engine made of each file.
for mid in "$out"/*.mid; do
  base="${mid%.mid}"
  [ -s "$base.ppq" ] || { echo "smf-tool-files: no song resolution for $(basename "$mid")" >&2; exit 1; }
  $python "$here/smf-dump.py" --midicsv "$mid" --ppq "$(cat "$base.ppq")" --as-read > "$base.expect" || status=1
done
cp "$out/multi1.expect" "$out/multi1-riff.expect"
[ $status -eq 0 ] || { echo "smf-tool-files: midicsv could not read the inputs" >&2; exit 1; }
failures=0
for expect in "$out"/*.expect; do
  got="${expect%.expect}.got"
  if ! diff -u "$expect" "$got"; then
    echo "FAIL $(basename "${expect%.expect}"): the engine read other events than midicsv" >&2
    failures=$((failures + 1))
  fi
done
[ $failures -eq 0 ] || exit 1
echo "smf-tool-files: $(ls "$out"/*.expect | wc -l) files read with the events midicsv reads in them"
