#!/usr/bin/python3
"""Checks the saves that SmfFixedPoint.* made of MIDI files: for each
ORIGINAL.mid, its saves ORIGINAL.fF-N.mid in format F (0 and 1), each
opened from the one before (N = 1, 2, 3; the first from the original).

- Format 1: the second save is the first, byte for byte (and so every later
  one).
- Format 0: a file of one chunk opens with its texts as markers, so the
  second save may hold as a marker what the first holds as a text; it is
  otherwise the first, and the third save is the second, byte for byte.
- Every save plays like the original (smf-playback.py): every note at its
  time with the program, bank selects, volume and pan in force on its
  channel, the system-exclusive messages, lyrics, texts and markers.

Usage: smf-saves-check.py [--quiet] ORIGINAL.mid...
Prints a line for each original and format (with --quiet only those that
fail), and every fault; exits 1 when there is any."""
import importlib.util
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location('smf_playback', os.path.join(HERE, 'smf-playback.py'))
playback = importlib.util.module_from_spec(spec)
spec.loader.exec_module(playback)


def csv_lines(path):
    return subprocess.run(['midicsv', path], check=True, capture_output=True, text=True,
                          errors='replace').stdout.splitlines()


def texts_as_markers(lines):
    """The lines as a format 0 file's reopening reads them: the texts of its
    one chunk after the start become markers."""
    out = []
    for line in lines:
        fields = line.split(', ', 3)
        if len(fields) == 4 and fields[0] == '1' and fields[1] != '0' and fields[2] == 'Text_t':
            line = ', '.join(fields[:2] + ['Marker_t', fields[3]])
        out.append(line)
    return out


def changed(a, b):
    """How many midicsv lines of one file the other lacks, both ways."""
    lines_a, lines_b = csv_lines(a)[1:], csv_lines(b)[1:]
    return sum(1 for x in lines_a if x not in lines_b) + sum(1 for x in lines_b if x not in lines_a)


def same_bytes(a, b):
    with open(a, 'rb') as fa, open(b, 'rb') as fb:
        return fa.read() == fb.read()


def check(original, fmt, quiet):
    base = original[:-len('.mid')]
    saves = ['%s.f%d-%d.mid' % (base, fmt, n) for n in (1, 2, 3)]
    missing = [s for s in saves if not os.path.exists(s)]
    if missing:
        return ['%s: not saved' % missing[0]]
    faults = []
    if fmt == 1:
        if not same_bytes(saves[0], saves[1]):
            faults.append('%s: the second save differs from the first' % saves[1])
    else:
        if texts_as_markers(csv_lines(saves[0])) != csv_lines(saves[1]):
            faults.append('%s: the second save differs from the first otherwise than by texts become markers'
                          % saves[1])
        if not same_bytes(saves[1], saves[2]):
            faults.append('%s: the third save differs from the second' % saves[2])
    want = playback.View(original).music()
    for save in saves:
        got = playback.View(save).music()
        faults += playback.compare('%s notes' % save, want[0], got[0])
        if want[1] != got[1]:
            faults.append('%s: set-up messages %r, %r wanted' % (save, got[1], want[1]))
        faults += playback.compare('%s timed messages' % save, want[2], got[2])
        faults += playback.compare('%s lyrics and texts' % save, want[3], got[3])
    if faults or not quiet:
        print('%s format %d: %d -> %d -> %d bytes; midicsv lines changed by the first save %d, by the second %d%s'
              % (os.path.basename(original), fmt, os.path.getsize(original), os.path.getsize(saves[0]),
                 os.path.getsize(saves[1]), changed(original, saves[0]), changed(saves[0], saves[1]),
                 '' if not faults else ' FAIL'))
    return faults


def main(args):
    quiet = bool(args) and args[0] == '--quiet'
    faults = []
    for original in args[1:] if quiet else args:
        for fmt in (0, 1):
            faults += check(original, fmt, quiet)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
