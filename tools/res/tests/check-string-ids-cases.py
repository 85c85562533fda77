#!/usr/bin/python3
"""Cases of check-string-ids.py over small resource scripts of its own.

Usage: check-string-ids-cases.py COMPILER
Each case writes its scripts and a manifest into a scratch folder, runs the
check in this process with COMPILER's preprocessor, and compares whether it failed and what
it named with what the case expects.
"""
import contextlib
import importlib.util
import io
import os
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "check-string-ids.py")
_spec = importlib.util.spec_from_file_location("check_string_ids", CHECK)
CHECKER = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(CHECKER)

HEADER = "#define IDS_BASE 1600\n#define IDS_ASK (IDS_BASE + 3)\n"

# (name, {module: {script: text}}, whether the check fails, words its output holds)
CASES = [
    ("two scripts of one module give one ID two texts",
     {"Prog": {"a.rc": '#include "ids.h"\nSTRINGTABLE\nBEGIN\n  IDS_ASK "Replace it?"\nEND\n',
               "b.rc": 'STRINGTABLE DISCARDABLE\n{\n  1603, "No track to go to."\n}\n'}},
     True, ["string ID 1603", "a.rc:4: 'Replace it?'", "b.rc:3: 'No track to go to.'", "in Prog"]),
    ("one script's included part clashes with the script",
     {"Prog": {"a.rc": 'STRINGTABLE\nBEGIN\n  7 "Seven"\nEND\n#include "part.rc"\n',
               "part.rc": None}},
     True, ["string ID 7", "'Seven'", "'Sept'"]),
    ("one ID with one text twice, escapes and joined literals alike",
     {"Prog": {"a.rc": 'STRINGTABLE\nBEGIN\n  5 "Say ""hi"""\n  6 "one" " two"\nEND\n',
               "b.rc": 'STRINGTABLE\nBEGIN\n  0x5 L"Say ""hi"""\n  6, "one two"\nEND\n'}},
     False, ["no ID with two texts"]),
    ("two modules may each give one ID a text of their own",
     {"Prog": {"a.rc": 'STRINGTABLE\nBEGIN\n  9 "Mine"\nEND\n'},
      "Other": {"b.rc": 'STRINGTABLE\nBEGIN\n  9 "Yours"\nEND\n'}},
     False, ["2 modules read, 2 with string tables"]),
    ("the same ID in two languages",
     {"Prog": {"a.rc": 'LANGUAGE 9, 1\nSTRINGTABLE\nBEGIN\n  3 "Open"\nEND\n'
                       'STRINGTABLE\nLANGUAGE 7, 1\nBEGIN\n  3 "Offen"\nEND\n'}},
     False, ["no ID with two texts"]),
    ("an ID whose header the script does not include",
     {"Prog": {"a.rc": 'STRINGTABLE\nBEGIN\n  IDS_MISSING "Lost"\nEND\n'}},
     True, ["IDS_MISSING", "not a number"]),
    ("a string table the script does not end",
     {"Prog": {"a.rc": 'STRINGTABLE\nBEGIN\n  4 "Four"\n'}},
     True, ["ends inside a string table"]),
]
PART = 'STRINGTABLE\nBEGIN\n  7 "Sept"\nEND\n'


def run_case(compiler, modules, folder):
    with open(os.path.join(folder, "ids.h"), "w") as f:
        f.write(HEADER)
    lines = []
    for module, scripts in modules.items():
        lines.append(f"module {module}")
        for name, text in scripts.items():
            path = os.path.join(folder, name)
            with open(path, "w") as f:
                f.write(PART if text is None else text)
            if text is not None:
                lines.append(f"rc {path}")
        lines.append(f"include {folder}")
    manifest = os.path.join(folder, "manifest.txt")
    with open(manifest, "w") as f:
        f.write("\n".join(lines) + "\n")
    output = io.StringIO()
    sys.argv = [CHECK, "--cpp", compiler, manifest]
    with contextlib.redirect_stdout(output), contextlib.redirect_stderr(output):
        code = CHECKER.main()
    return code, output.getvalue()


def main():
    compiler = sys.argv[1]
    wrong = 0
    for name, modules, fails, words in CASES:
        with tempfile.TemporaryDirectory(prefix="string-ids-") as folder:
            code, output = run_case(compiler, modules, folder)
        missing = [w for w in words if w not in output]
        if (code != 0) != fails or code not in (0, 1) or missing:
            wrong += 1
            print(f"FAILED: {name}: exit code {code}, expected {'1' if fails else '0'}"
                  + (f"; missing {missing}" if missing else "") + "\n" + output)
        else:
            print(f"ok: {name}")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
