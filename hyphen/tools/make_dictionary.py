#!/usr/bin/python3
"""Builds the hyphenation dictionary of VLWHYPH.DLL.

Reads a word list (one word a line) and hyphenation patterns, hyphenates
each word with pyphen and writes, into the output folder:
  A.dict .. Z.dict   one file per initial letter: the word without its first
                     letter, '-' at each break, one line each, LF ended,
                     sorted by the line without hyphens folded to lower case
  Dictionary.rc      the 26 "DICT" resources and the string table of their
                     sizes (string id = letter - 'A')
"""
import argparse
import os
import re
import sys

import pyphen

MAX_LINE = 62
# Letters, apostrophes, slashes and digits; the first character a letter.
WORD = re.compile(r"^[A-Za-z][A-Za-z'/0-9]*$")


def hyphenate(dic, word):
    """The word with '-' at its breaks; what follows an apostrophe (a
    possessive or a contraction) stays whole."""
    stem, sep, rest = word.partition("'")
    return dic.inserted(stem, hyphen="-") + sep + rest


def sort_key(line):
    return line.replace("-", "").lower()


def build(words_path, patterns_path):
    dic = pyphen.Pyphen(filename=patterns_path)
    letters = {chr(c): [] for c in range(ord("A"), ord("Z") + 1)}
    with open(words_path, "rb") as f:
        for raw in f:
            try:
                word = raw.decode("ascii").strip()
            except UnicodeDecodeError:
                continue
            if len(word) < 2 or not WORD.match(word):
                continue
            form = hyphenate(dic, word)
            line = form[1:]
            if not line or len(line) > MAX_LINE:
                continue
            letters[word[0].upper()].append(line)
    out = {}
    for letter, lines in letters.items():
        seen = set()
        unique = []
        for line in lines:
            if line not in seen:
                seen.add(line)
                unique.append(line)
        # Stable: entries with equal keys keep the list's order, side by side.
        unique.sort(key=sort_key)
        out[letter] = "".join(line + "\n" for line in unique).encode("ascii")
    return out


def rc_path(path):
    return path.replace("\\", "/").replace('"', '""')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--words", required=True)
    ap.add_argument("--patterns", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    dicts = build(args.words, args.patterns)
    rc = ["// Made by hyphen/tools/make_dictionary.py; do not edit.",
          "LANGUAGE 9, 1", ""]
    for letter, data in dicts.items():
        if not data:
            sys.exit("make_dictionary.py: no words for letter %s" % letter)
        path = os.path.join(os.path.abspath(args.out), letter + ".dict")
        tmp = path + ".new"
        with open(tmp, "wb") as f:
            f.write(data)
        os.replace(tmp, path)
        rc.append('%s DICT "%s"' % (letter, rc_path(path)))
    rc += ["", "STRINGTABLE", "BEGIN"]
    for i, (letter, data) in enumerate(dicts.items()):
        rc.append('    %d, "%d"' % (i, len(data)))
    rc += ["END", ""]
    rc_file = os.path.join(args.out, "Dictionary.rc")
    with open(rc_file + ".new", "w") as f:
        f.write("\n".join(rc))
    os.replace(rc_file + ".new", rc_file)


if __name__ == "__main__":
    main()
