#!/usr/bin/python3
"""Checks that MIDI files play alike, as midicsv reads them: every note at
the same time in seconds (counted from the first note, so that set-up room
in front of the music does not matter; tempos may differ by their rounding
to hundredths of BPM) with the same program, bank (the bank selects that
the last program change took up), volume and pan in force on its channel; the system-exclusive messages before the first note
in the same order, and those after it at the same times; the lyrics, and
the texts and markers after the start, at the same times (a text may come
back as a marker: a format 0 file's texts open as markers).

Usage: smf-playback.py ORIGINAL.mid OTHER.mid...   (midicsv reads each file)
       smf-playback.py --song ORIGINAL.mid SONG.txt  (the notes a loaded song
       plays, as lines "note SECONDS CHANNEL KEY", against the original)
       smf-playback.py --played ORIGINAL.mid PLAYED...  (the messages a
       capture port received, as lines "SECONDS STATUS DATA1 DATA2 LATE": every
       note with the program, bank selects, volume and pan the file gives it)

Events of one tick play in the order of their chunks, then of the file; the
tempo of any chunk counts. Prints the differences; exits 1 when there are
any."""
import subprocess
import sys


def rows(path):
    csv = subprocess.run(['midicsv', path], check=True, capture_output=True, text=True,
                         errors='replace').stdout
    for seq, row in enumerate(csv.splitlines()):
        fields = [f.strip() for f in row.split(',')]
        yield int(fields[1]), int(fields[0]), seq, fields[2], fields[3:]


# The values in force on a channel: bank selects take effect with the next
# program change, which sounds the bank they selected.
def new_held():
    return {'program': None, 'bank0': None, 'bank32': None, 'volume': None, 'pan': None,
            'next0': None, 'next32': None}


def program_change(held, program):
    held['program'] = program
    held['bank0'], held['bank32'] = held['next0'], held['next32']


def control_change(held, number, value):
    name = {0: 'next0', 32: 'next32', 7: 'volume', 10: 'pan'}.get(number)
    if name:
        held[name] = value


def in_force(held):
    # -1 for a value never set, so that the tuples sort.
    return tuple(sorted((k, -1 if v is None else v) for k, v in held.items() if not k.startswith('next')))


class View:
    def __init__(self, path):
        events = sorted(rows(path))
        division = next(int(a[2]) for _, _, _, kind, a in events if kind == 'Header')
        if division >= 0x8000:
            raise SystemExit('%s: SMPTE divisions are not played here' % path)
        # Seconds of a tick from the tempo changes of every chunk.
        self.tempos = [(0, 500000)]
        for time, _, _, kind, args in events:
            if kind == 'Tempo':
                if self.tempos[-1][0] == time:
                    self.tempos[-1] = (time, int(args[0]))
                else:
                    self.tempos.append((time, int(args[0])))
        self.division = division
        state = {}
        self.notes = []
        self.sysex = []
        self.words = []
        for time, _, _, kind, args in events:
            if kind in ('Control_c', 'Program_c', 'Note_on_c'):
                chan = int(args[0])
                held = state.setdefault(chan, new_held())
            if kind == 'Program_c':
                program_change(held, int(args[1]))
            elif kind == 'Control_c':
                control_change(held, int(args[1]), int(args[2]))
            elif kind == 'Note_on_c' and int(args[2]) > 0:
                self.notes.append((time, chan, int(args[1]), in_force(held)))
            elif kind == 'System_exclusive':
                self.sysex.append((time, ' '.join('%02X' % int(b) for b in args[1:])))
            elif kind == 'Lyric_t' or (kind in ('Text_t', 'Marker_t', 'Cue_point_t') and time > 0) \
                    or kind == 'Marker_t':
                self.words.append((time, 'lyric' if kind == 'Lyric_t' else 'text', ','.join(args)))
        self.first = min((n[0] for n in self.notes), default=0)

    def seconds(self, tick):
        total = 0.0
        for i, (start, micros) in enumerate(self.tempos):
            end = self.tempos[i + 1][0] if i + 1 < len(self.tempos) else None
            if end is not None and tick > end:
                total += (end - start) * micros
            else:
                return (total + (tick - start) * micros) / self.division / 1e6
        return total / self.division / 1e6

    def music(self):
        zero = self.seconds(self.first)
        notes = sorted((self.seconds(t) - zero, c, k, held) for t, c, k, held in self.notes)
        # Set-up data comes before the music or with its first note (a set-up
        # measure sends it before that note).
        setup = [data for t, data in self.sysex if t <= self.first]
        timed = [(self.seconds(t) - zero, data) for t, data in self.sysex if t > self.first]
        words = sorted((self.seconds(t) - zero, kind, text) for t, kind, text in self.words)
        return notes, setup, timed, words


def close(a, b):
    # Tempos in hundredths of BPM change a microsecond tempo by less than
    # 1/10,000 of itself.
    return abs(a - b) <= 2e-4 * max(abs(a), abs(b)) + 1e-3


def compare(name, want, got):
    faults = []
    if len(want) != len(got):
        faults.append('%s: %d items, %d wanted' % (name, len(got), len(want)))
    for w, g in zip(want, got):
        if not close(w[0], g[0]) or w[1:] != g[1:]:
            faults.append('%s: %r where %r is wanted' % (name, g, w))
            break
    return faults


def played_notes(path):
    """The notes a capture port received, each with the values in force on
    its channel, in the order they arrived."""
    state = {}
    notes = []
    for line in open(path):
        _, status, d1, d2 = line.split()[:4]
        status, d1, d2 = int(status), int(d1), int(d2)
        kind, chan = status & 0xF0, status & 0x0F
        held = state.setdefault(chan, new_held())
        if kind == 0xC0:
            program_change(held, d1)
        elif kind == 0xB0:
            control_change(held, d1, d2)
        elif kind == 0x90 and d2 > 0:
            notes.append((chan, d1, in_force(held)))
    return notes


def main(argv):
    faults = []
    if argv[0] == '--played':
        # Notes of one time may arrive in any order: compared as a sorted
        # list, each with its values.
        want = sorted((c, k, held) for _, c, k, held in View(argv[1]).notes)
        for other in argv[2:]:
            got = sorted(played_notes(other))
            if got != want:
                faults.append('%s: %d notes played, %d in the file' % (other, len(got), len(want)))
                faults += ['  played %r, file %r' % (g, w) for g, w in zip(got, want) if g != w][:8]
    elif argv[0] == '--song':
        notes = View(argv[1]).music()[0]
        want = [(t, c, k) for t, c, k, _ in notes]
        got = []
        for line in open(argv[2]):
            fields = line.split()
            got.append((float(fields[1]), int(fields[2]), int(fields[3])))
        got.sort()
        got = [(t - got[0][0], c, k) for t, c, k in got] if got else []
        faults += compare('%s (the song)' % argv[2], want, got)
    else:
        want = View(argv[0]).music()
        for other in argv[1:]:
            got = View(other).music()
            faults += compare('%s notes' % other, want[0], got[0])
            if want[1] != got[1]:
                faults.append('%s: set-up messages %r, %r wanted' % (other, got[1], want[1]))
            faults += compare('%s timed messages' % other, want[2], got[2])
            faults += compare('%s lyrics and texts' % other, want[3], got[3])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
