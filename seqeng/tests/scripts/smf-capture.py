#!/usr/bin/python3
"""Checks that the messages a capture port received while a MIDI file
played are the notes, controllers and programs midicsv lists for the file,
each at the time (in seconds) the file's tempo map gives.

Usage: smf-capture.py FILE.mid FILE.played
The .played file holds lines "SECONDS STATUS DATA1 DATA2 LATE" in song
seconds: when the port got the message, and how long after the message's
time the core's timer thread sent it, as the core's own timing trace
measured (0 where the trace has no send for it). That lateness is the
machine's: a thread kept off the processor sends late by as long as it was
kept off, which under heavy load has no bound (over 0.45 s of song time,
111 ms real, was seen), so it is taken off the port's time before the
comparison; what is checked is the time the core gave each message, which
the tempo map and merge decide. The two time scales are aligned by the
median difference of all paired messages. A message may then be off by
0.45 s of song time and the median error must stay below 0.02 s (5 ms
real); a wrong tempo map or merge moves messages by far more.

Two differences are the file's representation, not playback, and are
accepted: the core sends the 14-bit value of an RPN or NRPN as data entry
MSB and LSB, so a file that gives only the MSB (controller 6) gets an LSB
(controller 38, value 0) beside it; and a channel's volume or pan set up
before the music becomes the track's property, which is sent when playback
starts, while its event stays in the track and plays too, so a set-up
volume or pan arrives twice.

Prints the differences; exits 1 when there are any."""
import subprocess
import sys

TOLERANCE = 0.45
MEDIAN = 0.02


def wanted(path):
    csv = subprocess.run(['midicsv', path], check=True, capture_output=True, text=True,
                         errors='replace').stdout
    rows = []
    for row in csv.splitlines():
        f = [x.strip() for x in row.split(',')]
        rows.append((int(f[1]), f[2], f[3:]))
    division = next(int(a[2]) for _, kind, a in rows if kind == 'Header')
    tempos = [(0, 500000)]
    for tick, kind, a in sorted((r for r in rows if r[1] == 'Tempo'), key=lambda r: r[0]):
        if tempos[-1][0] == tick:
            tempos[-1] = (tick, int(a[0]))
        else:
            tempos.append((tick, int(a[0])))

    def seconds(tick):
        total = 0.0
        for i, (start, micros) in enumerate(tempos):
            end = tempos[i + 1][0] if i + 1 < len(tempos) else None
            if end is not None and tick > end:
                total += (end - start) * micros
            else:
                return (total + (tick - start) * micros) / division / 1e6
        return total / division / 1e6

    events = []
    for tick, kind, a in rows:
        if kind == 'Note_on_c' and int(a[2]) > 0:
            events.append((seconds(tick), ('note', int(a[0]), int(a[1]), int(a[2]))))
        elif kind == 'Control_c':
            events.append((seconds(tick), ('control', int(a[0]), int(a[1]), int(a[2]))))
        elif kind == 'Program_c':
            events.append((seconds(tick), ('program', int(a[0]), int(a[1]))))
    return events


def received(path):
    """The messages at the times the core gave them, and the largest
    lateness taken off."""
    events = []
    latest = 0.0
    for line in open(path):
        fields = line.split()
        t, status, d1, d2 = float(fields[0]), int(fields[1]), int(fields[2]), int(fields[3])
        if len(fields) > 4:
            t -= float(fields[4])
            latest = max(latest, float(fields[4]))
        kind, chan = status & 0xF0, status & 0x0F
        if kind == 0x90 and d2 > 0:
            events.append((t, ('note', chan, d1, d2)))
        elif kind == 0xB0:
            events.append((t, ('control', chan, d1, d2)))
        elif kind == 0xC0:
            events.append((t, ('program', chan, d1)))
    return events, latest


def by_message(events):
    groups = {}
    for t, m in events:
        groups.setdefault(m, []).append(t)
    for times in groups.values():
        times.sort()
    return groups


def representation(want, got):
    """Drops from got what the file's representation adds (see above)."""
    first_note = min((t for m, ts in want.items() if m[0] == 'note' for t in ts), default=0.0)
    for message in list(got):
        kind = message[0]
        if kind == 'control' and message[2] == 38 and message[3] == 0 and message not in want:
            del got[message]
        elif kind == 'control' and message[2] in (7, 10) and message in want:
            extra = len(got[message]) - len(want[message])
            setup = [t for t in want[message] if t <= first_note]
            if extra == 1 and setup:
                got[message] = got[message][1:]


def main(mid, played):
    want = by_message(wanted(mid))
    played_events, latest = received(played)
    got = by_message(played_events)
    representation(want, got)
    faults = []
    pairs = []
    for message in sorted(set(want) | set(got)):
        w, g = want.get(message, []), got.get(message, [])
        if len(w) != len(g):
            faults.append('%r: %d received, %d in the file' % (message, len(g), len(w)))
            continue
        pairs += [(message, a, b) for a, b in zip(w, g)]
    diffs = sorted(b - a for _, a, b in pairs)
    offset = diffs[len(diffs) // 2] if diffs else 0.0
    errors = []
    for message, a, b in pairs:
        error = abs(b - a - offset)
        errors.append(error)
        if error > TOLERANCE:
            faults.append('%r at %.3f s, wanted at %.3f s' % (message, b - offset, a))
    errors.sort()
    if errors and errors[len(errors) // 2] > MEDIAN:
        faults.append('median error %.4f s' % errors[len(errors) // 2])
    for fault in faults[:40]:
        print(fault)
    print('%s: %d messages compared, median error %.4f s, largest %.4f s; the core sent up to %.4f s late' % (
        mid, len(errors), errors[len(errors) // 2] if errors else 0, errors[-1] if errors else 0, latest))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))
