#!/usr/bin/python3
"""Writes small songs as csvmidi text, drawn at random from a fixed seed, in
the shapes that a song's set-up meets when it is saved with a set-up
measure: a General MIDI or GS reset (or none), bank selects in either order,
program changes (of 100 and more too), volumes, pans and other controllers
at tick 0, at the first note or between, doubled, before or after the
program, on channels that several tracks share and in tracks that play more
than one channel; lyrics and texts at the first note; pitch wheels,
parameter numbers, pressure and system-exclusive data before the music;
meters whose first measure is not the rest's; format 0 and format 1 files.

Usage: smf-generated-songs.py FOLDER COUNT SEED   (writes FOLDER/genNNN.csv)"""
import random
import sys

RESETS = ['System_exclusive, 5, 126, 127, 9, 1, 247',
          'System_exclusive, 10, 65, 16, 66, 18, 64, 0, 127, 0, 65, 247']


def conductor(rng, ppq):
    events = [(0, 'Tempo, 500000')]
    meter = rng.choice(['4/4', '3/4', '6/8', '4/4 then 6/8', None])
    if meter == '4/4 then 6/8':
        events += [(0, 'Time_signature, 4, 2, 24, 8'), (4 * ppq, 'Time_signature, 6, 3, 24, 8')]
    elif meter:
        top, bottom = meter.split('/')
        events.append((0, 'Time_signature, %s, %d, 24, 8' % (top, {'4': 2, '8': 3}[bottom])))
    if rng.random() < 0.8:
        events.append((0, rng.choice(RESETS)))
    if rng.random() < 0.3:
        events.append((rng.choice([0, ppq, 2 * ppq]), 'Marker_t, "Intro"'))
    if rng.random() < 0.2:
        events.append((rng.choice([ppq, 3 * ppq]), 'Cue_point_t, "Cue"'))
    if rng.random() < 0.2:
        events.append((rng.choice([0, 2 * ppq]), 'Tempo, 400000'))
    return events


def setup_block(rng, chan, at, shared):
    """Bank selects (either order, either half), a program, a volume, a pan
    and an effect level, the controllers before or after the program. On a
    channel that several tracks play, bank selects come with a program
    change: a song keeps each track's bank with the program change that
    takes it up, not one track's bank selects for another's program."""
    bank = []
    if rng.random() < 0.6:
        bank.append('Control_c, %d, 0, %d' % (chan, rng.choice([0, 0, 1, 8])))
    if rng.random() < 0.5:
        bank.append('Control_c, %d, 32, %d' % (chan, rng.choice([0, 0, 2])))
    rng.shuffle(bank)
    items = bank
    if rng.random() < 0.85:
        items.append('Program_c, %d, %d' % (chan, rng.choice([0, 1, 24, 35, 52, 105, 118])))
    elif shared:
        items = []
    extra = []
    if rng.random() < 0.7:
        extra.append('Control_c, %d, 7, %d' % (chan, rng.choice([80, 100, 127])))
    if rng.random() < 0.5:
        extra.append('Control_c, %d, 10, %d' % (chan, rng.choice([0, 40, 64])))
    if rng.random() < 0.3:
        extra.append('Control_c, %d, 91, 40' % chan)
    items = extra + items if rng.random() < 0.5 else items + extra
    return [(at, item) for item in items]


def track(rng, ppq, chan, song_first, shared):
    first = song_first if rng.random() < 0.6 else song_first + rng.choice([ppq, 2 * ppq, 3])
    setup_at = rng.choice([0, first, first, max(0, first - rng.randint(1, ppq))])
    events = setup_block(rng, chan, setup_at, shared)
    if rng.random() < 0.25:
        events += setup_block(rng, chan, rng.choice([setup_at, first]), shared)
    if rng.random() < 0.15:
        other = rng.choice([3, 4, 5])
        events += [(setup_at, 'Program_c, %d, 12' % other), (first, 'Note_on_c, %d, 70, 60' % other),
                   (first + ppq, 'Note_off_c, %d, 70, 0' % other)]
    if rng.random() < 0.15:
        events.append((rng.choice([0, setup_at, first]), 'Pitch_bend_c, %d, 8192' % chan))
    if rng.random() < 0.1:
        events += [(setup_at, 'Control_c, %d, %d, %d' % (chan, number, value))
                   for number, value in ((101, 0), (100, 0), (6, 12), (38, 0))]
    if rng.random() < 0.1:
        events.append((setup_at, 'System_exclusive, 10, 65, 16, 66, 18, 64, 1, 48, 4, 11, 247'))
    if rng.random() < 0.1:
        events += [(setup_at, 'Program_c, %d, %d' % (chan, rng.choice([101, 103]))),
                   (setup_at, 'Program_c, %d, 5' % chan)]
    if rng.random() < 0.1:
        events.append((first, 'Channel_aftertouch_c, %d, 30' % chan))
    if rng.random() < 0.3:
        events.append((first, 'Lyric_t, "Twin"'))
    if rng.random() < 0.2:
        events.append((first, 'Text_t, "verse"'))
    if rng.random() < 0.15:
        events.insert(0, (0, 'Title_t, "Part"'))
    time = first
    for _ in range(rng.randint(1, 5)):
        key = rng.randint(36, 84)
        length = rng.choice([ppq // 2, ppq, ppq * 2])
        events.append((time, 'Note_on_c, %d, %d, %d' % (chan, key, rng.randint(40, 110))))
        if rng.random() < 0.2:
            events.append((time + length // 2, 'Lyric_t, "la "'))
        events.append((time + length, 'Note_off_c, %d, %d, 0' % (chan, key)))
        time += length
        if rng.random() < 0.15:
            events += [(time, 'Control_c, %d, 0, 1' % chan), (time, 'Program_c, %d, 40' % chan)]
        if rng.random() < 0.1:
            events.append((time, 'Control_c, %d, 7, 90' % chan))
    return events


def song(rng):
    ppq = rng.choice([96, 120, 192, 480])
    chunks = [conductor(rng, ppq)]
    song_first = rng.choice([0, ppq // 2, ppq, 2 * ppq, 4 * ppq + ppq // 4])
    chans = [rng.choice([0, 1, 2, 9, 13]) for _ in range(rng.randint(1, 4))]
    for chan in chans:
        chunks.append(track(rng, ppq, chan, song_first, chans.count(chan) > 1))
    if rng.random() < 0.25:
        merged = sorted((at, k, text) for k, events in enumerate(chunks) for at, text in events)
        chunks = [[(at, text) for at, _, text in merged]]
        lines = ['0, 0, Header, 0, 1, %d' % ppq]
    else:
        lines = ['0, 0, Header, 1, %d, %d' % (len(chunks), ppq)]
    for number, events in enumerate(chunks, 1):
        lines.append('%d, 0, Start_track' % number)
        # Stable: the events of one time keep the order they were made in.
        events = sorted(events, key=lambda event: event[0])
        for at, text in events:
            lines.append('%d, %d, %s' % (number, at, text))
        lines.append('%d, %d, End_track' % (number, events[-1][0] if events else 0))
    lines.append('0, 0, End_of_file')
    return '\n'.join(lines) + '\n'


def main(folder, count, seed):
    rng = random.Random(seed)
    for index in range(count):
        with open('%s/gen%03d.csv' % (folder, index), 'w') as out:
            out.write(song(rng))


if __name__ == '__main__':
    main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))
