#!/usr/bin/python3
"""Checks a folder of dictionary files as make_dictionary.py writes them
(A.dict .. Z.dict and Dictionary.rc): 7-bit text, LF line ends only, no
empty line, the last byte an LF, lines of at most 62 characters of letters,
digits, apostrophes, slashes and hyphens, sorted by the line without
hyphens folded to lower case, and the string table's sizes equal to the
files' sizes. Prints one line per fault; exit status 1 when there is one.
Usage: check_dictionary.py FOLDER
"""
import os
import re
import sys

MAX_LINE = 62
LINE = re.compile(rb"^[A-Za-z0-9'/-]+$")


def fold_key(line):
    return line.replace(b"-", b"").lower()


def check_text(letter, data):
    faults = []
    if not data:
        return ["%s: empty" % letter]
    if any(b > 0x7F for b in data):
        faults.append("%s: a byte above 0x7F" % letter)
    if b"\r" in data:
        faults.append("%s: a CR" % letter)
    if not data.endswith(b"\n"):
        faults.append("%s: the last byte is not an LF" % letter)
    previous = None
    for number, line in enumerate(data[:-1].split(b"\n"), 1):
        if not line:
            faults.append("%s:%d: empty line" % (letter, number))
            continue
        if len(line) > MAX_LINE:
            faults.append("%s:%d: %d characters" % (letter, number, len(line)))
        if not LINE.match(line):
            faults.append("%s:%d: a character outside the entry set" % (letter, number))
        key = fold_key(line)
        if previous is not None and key < previous:
            faults.append("%s:%d: out of order" % (letter, number))
        previous = key
    return faults


def read_sizes(rc_text):
    sizes = {}
    for m in re.finditer(r'^\s*(\d+)\s*,\s*"(\d+)"', rc_text, re.M):
        sizes[int(m.group(1))] = int(m.group(2))
    return sizes


def main():
    folder = sys.argv[1]
    faults = []
    with open(os.path.join(folder, "Dictionary.rc")) as f:
        sizes = read_sizes(f.read())
    entries = 0
    total = 0
    for i in range(26):
        letter = chr(ord("A") + i)
        path = os.path.join(folder, letter + ".dict")
        if not os.path.exists(path):
            faults.append("%s: missing" % letter)
            continue
        with open(path, "rb") as f:
            data = f.read()
        faults += check_text(letter, data)
        if sizes.get(i) != len(data):
            faults.append("%s: size string %s, file %d bytes" % (letter, sizes.get(i), len(data)))
        entries += data.count(b"\n")
        total += len(data)
    for fault in faults[:50]:
        print(fault)
    if faults:
        print("%d faults" % len(faults))
        return 1
    print("26 letters, %d entries, %d bytes: well formed" % (entries, total))
    return 0


if __name__ == "__main__":
    sys.exit(main())
