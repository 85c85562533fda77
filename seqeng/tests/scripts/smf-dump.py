#!/usr/bin/python3
"""Prints the events of a Standard MIDI File as the sorted lines the MIDI
file tests compare: one line per note (with its length), controller, patch
change, pressure, wheel, system-exclusive message, text, lyric, marker,
tempo, meter and key change, times in ticks. The file is parsed by an
independent tool: midicsv (--midicsv) or mido (--mido).

Usage: smf-dump.py --midicsv|--mido FILE [--ppq N] [--as-read]

Notes pair oldest first per channel and key; a note-on of velocity 0 is a
note-off. A system-exclusive message without its closing F7 goes on in the
packets that follow it; other packets are dropped. Tempo, meter and key
come from the first chunk, in format 1 from every chunk (the earlier chunk
winning at one tick); without a tempo at tick 0 the file plays at 500,000
microseconds a quarter. Meter and key lines are printed where they change,
from 4/4 in C at tick 0. Lyrics are printed in the song's convention (a
syllable that goes on ends with a hyphen, a word without one).

--ppq N: times are printed in ticks of N a quarter (each time scaled from
the file's division, truncated), as a song of that resolution holds them.
--as-read: texts are printed as a song reads them: texts at tick 0 go to
the comments (not printed), the first chunk's texts, markers and instrument
names are markers, and those of other chunks texts."""
import subprocess
import sys
from collections import defaultdict, deque


def song_lyric(text):
    text = text.replace('-', '')
    if text.endswith('\r'):
        return text[:-1] + '\n'
    if text.endswith(' '):
        return text[:-1]
    return text if not text or text.endswith('\n') else text + '-'


class Dump:
    def __init__(self, as_read=False):
        self.lines = []
        self.open = defaultdict(deque)
        self.maps = {0: [4, 2, 0]}
        self.pending = None  # [time, bytes] of a message awaiting its F7
        self.as_read = as_read
        self.conductor = []  # (time, chunk, order, kind, value)

    def conduct(self, time, chunk, kind, value):
        self.conductor.append((time, chunk, len(self.conductor), kind, value))

    def text_event(self, time, first_chunk, kind, text):
        """kind: text, marker, cue, instrument or lyric (meta 01, 06, 07, 04, 05)."""
        if kind == 'lyric':
            return self.add('lyric', time, song_lyric(text))
        if not self.as_read:
            if kind != 'instrument':
                self.add(kind, time, text)
            return
        if time == 0:
            return  # the comments
        if not first_chunk:
            self.add('text', time, text)
        else:
            self.add('cue' if kind == 'cue' else 'marker', time, text)

    def apply_conductor(self, every_chunk):
        """Tempo, meter and key of the first chunk, or of every chunk with the
        earliest chunk winning at one tick."""
        firsts = {}
        for time, chunk, order, kind, value in sorted(self.conductor):
            if not every_chunk and chunk != 0:
                continue
            if firsts.setdefault((time, kind), chunk) != chunk:
                continue
            if kind == 'tempo':
                self.lines = [l for l in self.lines if l[:2] != ['tempo', time]]
                self.add('tempo', time, value)
            elif kind == 'meter':
                self.map_change(time, meter=value)
            else:
                self.map_change(time, key=value)
        if not any(l[:2] == ['tempo', 0] for l in self.lines):
            self.add('tempo', 0, 500000)

    def note_on(self, time, chan, key, vel):
        if vel == 0:
            return self.note_off(time, chan, key)
        line = [time, chan, key, vel]
        self.open[(chan, key)].append(line)
        self.lines.append(line)

    def note_off(self, time, chan, key):
        if self.open[(chan, key)]:
            line = self.open[(chan, key)].popleft()
            line.append(time - line[0])

    def end_chunk(self, time):
        for queue in self.open.values():
            while queue:
                line = queue.popleft()
                line.append(time - line[0])
        self.pending = None

    def add(self, *fields):
        self.lines.append(list(fields))

    def sysex(self, time, data, packet):
        if packet:
            if self.pending is None:
                return  # an escape packet
            self.pending[1] += data
        else:
            self.pending = [time, [0xF0] + data]
        if self.pending[1][-1] == 0xF7:
            self.add('sysex', self.pending[0], ' '.join('%02X' % b for b in self.pending[1]))
            self.pending = None

    def map_change(self, time, meter=None, key=None):
        before = max(t for t in self.maps if t <= time)
        entry = list(self.maps[before])
        if meter:
            entry[0:2] = meter
        if key is not None:
            entry[2] = key
        self.maps[time] = entry

    def text(self):
        out = []
        for line in self.lines:
            if line[0] in ('text', 'lyric', 'marker', 'cue'):
                out.append('%s %d %s' % tuple(line))
            elif isinstance(line[0], int):
                out.append('note %d %d %d %d %d' % tuple(line))
            else:
                out.append(' '.join(str(f) for f in line))
        last = None
        for time in sorted(self.maps):
            meter, key = self.maps[time][0:2], self.maps[time][2]
            if last is None or meter != last[0:2]:
                out.append('meter %d %d %d' % (time, meter[0], meter[1]))
            if last is None or key != last[2]:
                out.append('key %d %d' % (time, key))
            last = self.maps[time]
        return '\n'.join(sorted(out)) + '\n'


def midicsv_text(field):
    if field.startswith('"') and field.endswith('"'):
        field = field[1:-1]
    return field.replace('\\"', '"').replace('\\\\', '\\')


def from_midicsv(path, ppq, as_read):
    dump = Dump(as_read)
    csv = subprocess.run(['midicsv', path], check=True, capture_output=True, text=True,
                         errors='replace').stdout
    first = None
    scale = lambda t: t
    format_ = 1
    chunks = {}
    texts = {'Text_t': 'text', 'Marker_t': 'marker', 'Cue_point_t': 'cue',
             'Instrument_name_t': 'instrument', 'Lyric_t': 'lyric'}
    for row in csv.splitlines():
        fields = [f.strip() for f in row.split(',')]
        track, time, kind = int(fields[0]), int(fields[1]), fields[2]
        args = fields[3:]
        if kind == 'Header':
            # An SMPTE division is taken as ticks per quarter, as the song
            # takes it (midicsv prints the word signed).
            format_, division = int(args[0]), int(args[2]) & 0xFFFF
            if ppq and ppq != division:
                scale = lambda t: t * ppq // division
            continue
        time = scale(time)
        if kind == 'Start_track' and first is None:
            first = track
        chunk = chunks.setdefault(track, len(chunks))
        if kind == 'End_track':
            dump.end_chunk(time)
        elif kind == 'Note_on_c':
            dump.note_on(time, int(args[0]), int(args[1]), int(args[2]))
        elif kind == 'Note_off_c':
            dump.note_off(time, int(args[0]), int(args[1]))
        elif kind == 'Control_c':
            dump.add('ctrl', time, int(args[0]), int(args[1]), int(args[2]))
        elif kind == 'Program_c':
            dump.add('patch', time, int(args[0]), int(args[1]))
        elif kind == 'Pitch_bend_c':
            dump.add('wheel', time, int(args[0]), int(args[1]))
        elif kind == 'Channel_aftertouch_c':
            dump.add('chanaft', time, int(args[0]), int(args[1]))
        elif kind == 'Poly_aftertouch_c':
            dump.add('keyaft', time, int(args[0]), int(args[1]), int(args[2]))
        elif kind in ('System_exclusive', 'System_exclusive_packet'):
            dump.sysex(time, [int(b) for b in args[1:]], kind == 'System_exclusive_packet')
        elif kind in texts:
            dump.text_event(time, track == first, texts[kind], midicsv_text(','.join(args)))
        elif kind == 'Tempo':
            dump.conduct(time, chunk, 'tempo', int(args[0]))
        elif kind == 'Time_signature':
            dump.conduct(time, chunk, 'meter', [int(args[0]), int(args[1])])
        elif kind == 'Key_signature':
            dump.conduct(time, chunk, 'key', int(args[0]))
    dump.apply_conductor(format_ == 1)
    return dump.text()


def from_mido(path, ppq, as_read):
    import mido
    dump = Dump(as_read)
    midi = mido.MidiFile(path)
    division = midi.ticks_per_beat
    scale = (lambda t: t * ppq // division) if ppq and ppq != division else (lambda t: t)
    texts = {'text': 'text', 'marker': 'marker', 'cue_marker': 'cue', 'instrument_name': 'instrument',
             'lyrics': 'lyric'}
    for index, track in enumerate(midi.tracks):
        ticks = 0
        time = 0
        for msg in track:
            ticks += msg.time
            time = scale(ticks)
            if msg.type == 'note_on':
                dump.note_on(time, msg.channel, msg.note, msg.velocity)
            elif msg.type == 'note_off':
                dump.note_off(time, msg.channel, msg.note)
            elif msg.type == 'control_change':
                dump.add('ctrl', time, msg.channel, msg.control, msg.value)
            elif msg.type == 'program_change':
                dump.add('patch', time, msg.channel, msg.program)
            elif msg.type == 'pitchwheel':
                dump.add('wheel', time, msg.channel, msg.pitch + 8192)
            elif msg.type == 'aftertouch':
                dump.add('chanaft', time, msg.channel, msg.value)
            elif msg.type == 'polytouch':
                dump.add('keyaft', time, msg.channel, msg.note, msg.value)
            elif msg.type == 'sysex':
                dump.sysex(time, list(msg.data) + [0xF7], False)
            elif msg.type in texts:
                dump.text_event(time, index == 0, texts[msg.type], msg.text)
            elif msg.type == 'set_tempo':
                dump.conduct(time, index, 'tempo', msg.tempo)
            elif msg.type == 'time_signature':
                dump.conduct(time, index, 'meter', [msg.numerator, msg.denominator.bit_length() - 1])
            elif msg.type == 'key_signature':
                keys = mido.midifiles.meta._key_signature_decode
                sf = next(s for (s, mode), name in keys.items() if name == msg.key)
                dump.conduct(time, index, 'key', sf)
        dump.end_chunk(time)
    dump.apply_conductor(midi.type == 1)
    return dump.text()


if __name__ == '__main__':
    mode, path = sys.argv[1], sys.argv[2]
    options = sys.argv[3:]
    ppq = int(options[options.index('--ppq') + 1]) if '--ppq' in options else None
    as_read = '--as-read' in options
    reader = from_midicsv if mode == '--midicsv' else from_mido
    sys.stdout.write(reader(path, ppq, as_read))
