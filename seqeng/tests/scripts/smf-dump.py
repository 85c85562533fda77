#!/usr/bin/python3
"""Prints the events of a Standard MIDI File as the sorted lines the MIDI
file tests compare: one line per note (with its length), controller, patch
change, pressure, wheel, system-exclusive message, tempo, meter and key
change, times in ticks. The file is parsed by an independent tool: midicsv
(--midicsv) or mido (--mido).

Notes pair oldest first per channel and key; a note-on of velocity 0 is a
note-off. A system-exclusive message without its closing F7 goes on in the
packets that follow it; other packets are dropped. Tempo, meter and key
come from the first chunk; meter and key lines are printed where they
change, from 4/4 in C at tick 0."""
import subprocess
import sys
from collections import defaultdict, deque


class Dump:
    def __init__(self):
        self.lines = []
        self.open = defaultdict(deque)
        self.maps = {0: [4, 2, 0]}
        self.pending = None  # [time, bytes] of a message awaiting its F7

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
            if isinstance(line[0], int):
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


def from_midicsv(path):
    dump = Dump()
    csv = subprocess.run(['midicsv', path], check=True, capture_output=True, text=True,
                         errors='replace').stdout
    first = None
    for row in csv.splitlines():
        fields = [f.strip() for f in row.split(',')]
        track, time, kind = int(fields[0]), int(fields[1]), fields[2]
        args = fields[3:]
        if kind == 'Start_track' and first is None:
            first = track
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
        elif track == first and kind == 'Tempo':
            dump.add('tempo', time, int(args[0]))
        elif track == first and kind == 'Time_signature':
            dump.map_change(time, meter=[int(args[0]), int(args[1])])
        elif track == first and kind == 'Key_signature':
            dump.map_change(time, key=int(args[0]))
    return dump.text()


def from_mido(path):
    import mido
    dump = Dump()
    midi = mido.MidiFile(path)
    for index, track in enumerate(midi.tracks):
        time = 0
        for msg in track:
            time += msg.time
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
            elif index == 0 and msg.type == 'set_tempo':
                dump.add('tempo', time, msg.tempo)
            elif index == 0 and msg.type == 'time_signature':
                dump.map_change(time, meter=[msg.numerator, msg.denominator.bit_length() - 1])
            elif index == 0 and msg.type == 'key_signature':
                keys = mido.midifiles.meta._key_signature_decode
                sf = next(s for (s, mode), name in keys.items() if name == msg.key)
                dump.map_change(time, key=sf)
        dump.end_chunk(time)
    return dump.text()


if __name__ == '__main__':
    mode, path = sys.argv[1], sys.argv[2]
    sys.stdout.write(from_midicsv(path) if mode == '--midicsv' else from_mido(path))
