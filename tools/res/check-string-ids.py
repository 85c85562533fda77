#!/usr/bin/python3
"""Fails when two different strings of one module share a string ID.

A module (program or DLL) has one string table: when two of the resource
scripts it links, or two parts of one script through its includes, give one
ID two different texts, the resource compiler keeps one of them without a
word, and a box meant to show the other shows the wrong text. IDs shared by
identical texts are harmless and pass.

Usage: check-string-ids.py --cpp COMPILER MANIFEST

The manifest (written by the build, cmake/StringTableCheck.cmake) lists each
module with the resource scripts it compiles and their preprocessor settings:
    module NAME
    rc PATH
    include DIR
    define NAME[=VALUE]
Each script is preprocessed as the resource compiler does (COMPILER -E -xc
-DRC_INVOKED), then its STRINGTABLE blocks are read.
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys

MEMORY_FLAGS = {"DISCARDABLE", "PRELOAD", "LOADONCALL", "MOVEABLE", "FIXED", "PURE", "IMPURE", "SHARED", "NONSHARED"}
TOKEN = re.compile(r'''
    (?P<space>\s+)
  | (?P<string>L?"(?:[^"\\]|\\.|"")*")
  | (?P<number>(?:0[xX][0-9a-fA-F]+|\d+)[lLuU]*)
  | (?P<word>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<punct>[{}(),+\-|&~*/^%<>!])
  | (?P<other>.)
''', re.VERBOSE)
LINE_MARKER = re.compile(r'^#\s*(?:line\s+)?(\d+)\s+"((?:[^"\\]|\\.)*)"')


class Token:
    def __init__(self, kind, text, where):
        self.kind, self.text, self.where = kind, text, where


def tokens(preprocessed):
    """The script's tokens, each with the file and line it came from."""
    path, line = "?", 0
    for raw in preprocessed.splitlines():
        marker = LINE_MARKER.match(raw)
        if marker:
            line, path = int(marker.group(1)), marker.group(2)
            continue
        if raw.lstrip().startswith("#"):  # #pragma and the like
            line += 1
            continue
        for m in TOKEN.finditer(raw):
            if m.lastgroup != "space":
                yield Token(m.lastgroup, m.group(), (path, line))
        line += 1


def decoded(literal):
    """The text of one string literal as the resource compiler stores it."""
    body = literal[2:-1] if literal.startswith("L") else literal[1:-1]
    escapes = {"n": "\n", "t": "\t", "r": "\r", "a": "\a", "\\": "\\", '"': '"', "0": "\0"}
    out, i = [], 0
    while i < len(body):
        c = body[i]
        if c == '"' and body[i + 1:i + 2] == '"':
            out.append('"')
            i += 2
        elif c == "\\" and i + 1 < len(body):
            nxt = body[i + 1]
            if nxt in "xX":
                digits = re.match(r"[0-9a-fA-F]{1,4}", body[i + 2:])
                out.append(chr(int(digits.group(), 16)) if digits else nxt)
                i += 2 + (len(digits.group()) if digits else 0)
            else:
                out.append(escapes.get(nxt, nxt))
                i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def value(expression, where):
    """The number an ID expression of numbers and operators comes to."""
    text = " ".join(t.text for t in expression)
    python = re.sub(r"(?<=[0-9a-fA-F])[lLuU]+\b", "", text).replace("/", "//")
    if not expression or not re.fullmatch(r"[0-9a-fA-FxX\s()+\-|&~*/^%<>]+", python):
        raise SyntaxError(f"{where[0]}:{where[1]}: a string ID that is not a number: {text!r} "
                          "(is its header included by the script?)")
    try:
        return eval(python, {"__builtins__": {}}) & 0xFFFF
    except (SyntaxError, NameError, ZeroDivisionError, TypeError):
        raise SyntaxError(f"{where[0]}:{where[1]}: a string ID that cannot be read: {text!r}") from None


def expression_until(stream, i, stops):
    start = i
    while i < len(stream) and stream[i].text not in stops and stream[i].kind != "string":
        i += 1
    return stream[start:i], i


def term(stream, i):
    """One operand at i (signs, a number or a bracketed expression) and where it ends."""
    start = i
    while i < len(stream) and stream[i].text in ("-", "~", "+"):
        i += 1
    if i < len(stream) and stream[i].text == "(":
        depth = 0
        while i < len(stream):
            depth += {"(": 1, ")": -1}.get(stream[i].text, 0)
            i += 1
            if depth == 0:
                break
    else:
        i += 1
    return stream[start:i], i


def language_statement(stream, i):
    """The (primary, sub) language of a LANGUAGE statement at i and where it ends."""
    where = stream[i].where
    primary, i = expression_until(stream, i + 1, {","})
    secondary, i = term(stream, i + 1)
    return (value(primary, where), value(secondary, where)), i


class Tokens(list):
    """The script's tokens; reading past the end is an unfinished script."""

    def __getitem__(self, i):
        if isinstance(i, int) and i >= len(self):
            where = list.__getitem__(self, -1).where if self else ("?", 0)
            raise SyntaxError(f"{where[0]}:{where[1]}: the script ends inside a string table")
        return list.__getitem__(self, i)


def string_tables(preprocessed):
    """Every (language, ID, text, where) entry of the script's string tables."""
    stream = Tokens(tokens(preprocessed))
    language = (0, 0)
    depth, i = 0, 0
    while i < len(stream):
        t = stream[i]
        if t.text in ("{", "BEGIN"):
            depth += 1
        elif t.text in ("}", "END"):
            depth -= 1
        elif depth == 0 and t.text == "LANGUAGE":
            language, i = language_statement(stream, i)
            continue
        elif depth == 0 and t.text == "STRINGTABLE":
            i, table_language = i + 1, language
            while stream[i].text not in ("{", "BEGIN"):
                if stream[i].text == "LANGUAGE":
                    table_language, i = language_statement(stream, i)
                elif stream[i].text in ("CHARACTERISTICS", "VERSION"):
                    i += 2
                elif stream[i].text in MEMORY_FLAGS:
                    i += 1
                else:
                    raise SyntaxError(f"{stream[i].where[0]}:{stream[i].where[1]}: unexpected {stream[i].text!r} "
                                      "before a string table's BEGIN")
            i += 1
            while stream[i].text not in ("}", "END"):
                expression, i = expression_until(stream, i, {"}", "END"})
                where = expression[0].where if expression else stream[i].where
                if expression and expression[-1].text == ",":
                    expression = expression[:-1]
                if i >= len(stream) or stream[i].kind != "string":
                    raise SyntaxError(f"{where[0]}:{where[1]}: a string table entry without a text")
                text = ""
                while i < len(stream) and stream[i].kind == "string":
                    text += decoded(stream[i].text)
                    i += 1
                yield table_language, value(expression, where), text, where
            i += 1
            continue
        i += 1


def read_manifest(path):
    modules, current = [], None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            key, _, rest = raw.rstrip("\n").partition(" ")
            if key == "module":
                current = {"name": rest, "rc": [], "include": [], "define": []}
                modules.append(current)
            elif key in ("rc", "include", "define") and current is not None and rest:
                current[key].append(rest)
    return modules


def preprocessed(cpp, job):
    """The script of job (script, includes, defines) as the resource compiler's preprocessor gives it."""
    script, includes, defines = job
    command = [cpp, "-E", "-xc", "-DRC_INVOKED"] + [f"-D{d}" for d in defines] + \
              [f"-I{d}" for d in includes] + [script]
    done = subprocess.run(command, capture_output=True, text=True, encoding="utf-8", errors="replace")
    if done.returncode != 0:
        raise RuntimeError(f"preprocessing {script} failed:\n{done.stderr}")
    return done.stdout


def read_scripts(cpp, jobs):
    """Each job's string table entries, or the error that stopped its reading.

    Many programs compile one script with include folders of their own; the
    preprocessors run side by side, and one text is read once."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        futures = {job: pool.submit(preprocessed, cpp, job) for job in jobs}
    by_text, read = {}, {}
    for job, future in futures.items():
        try:
            text = future.result()
            if text not in by_text:
                by_text[text] = list(string_tables(text))
            read[job] = by_text[text]
        except (RuntimeError, SyntaxError, OSError) as error:
            read[job] = error
    return read


def clashes(entries):
    """The IDs that entries give more than one text, with every entry of each."""
    by_id = {}
    for language, sid, text, where in entries:
        by_id.setdefault((language, sid), []).append((text, where))
    return {key: found for key, found in sorted(by_id.items()) if len({text for text, _ in found}) > 1}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cpp", required=True, help="the C compiler whose preprocessor reads the scripts")
    parser.add_argument("manifest")
    args = parser.parse_args()
    modules = read_manifest(args.manifest)
    if not modules:
        print(f"{args.manifest}: no module with resource scripts", file=sys.stderr)
        return 2
    jobs = {}
    for module in modules:
        for script in module["rc"]:
            if not os.path.exists(script):
                # A script the build generates, in a tree that has not built its module.
                print(f"{module['name']}: {script} is not generated in this tree; left out")
                continue
            jobs[(module["name"], script)] = (script, tuple(module["include"]), tuple(module["define"]))
    read = read_scripts(args.cpp, set(jobs.values()))
    errors, tables = 0, 0
    found = {}  # each clash, with the modules that have it
    for module in modules:
        entries, failed = [], None
        for script in module["rc"]:
            job = jobs.get((module["name"], script))
            if job and isinstance(read[job], Exception):
                failed = read[job]
                break
            entries += read[job] if job else []
        if failed:
            print(f"{module['name']}: {failed}", file=sys.stderr)
            errors += 1
            continue
        tables += bool(entries)
        for key, texts in clashes(entries).items():
            found.setdefault((key, tuple(texts)), []).append(module["name"])
    for ((language, sid), texts), names in found.items():
        lang = f" (language {language[0]}, {language[1]})" if language != (0, 0) else ""
        print(f"string ID {sid}{lang} has {len({t for t, _ in texts})} different texts in {', '.join(names)}:")
        for text, (path, line) in texts:
            print(f"  {path}:{line}: {text!r}")
    print(f"{len(modules)} modules read, {tables} with string tables: "
          + (f"{len(found)} IDs with more than one text" if found else "no ID with two texts")
          + (f", {errors} modules unreadable" if errors else ""))
    if not tables:
        print("no string table was read: the scripts or the manifest are not what this check expects", file=sys.stderr)
    return 1 if found or errors or not tables else 0


if __name__ == "__main__":
    sys.exit(main())
