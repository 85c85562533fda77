#!/usr/bin/env bash
# Points the program's "HyphenDir" setting (section "DerIdod" of its INI
# file) at the hyphenation library, keeping every other line of the file.
# Usage: set-hyphen-dir.sh INI_FILE WINDOWS_PATH_OF_VLWHYPH.DLL
set -euo pipefail
ini=${1:?usage: set-hyphen-dir.sh INI_FILE PATH}
value=${2:?usage: set-hyphen-dir.sh INI_FILE PATH}
/usr/bin/python3 - "$ini" "$value" <<'PY'
import os, sys
path, value = sys.argv[1], sys.argv[2]
lines = []
if os.path.exists(path):
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").splitlines()
out, section, done = [], None, False
for line in lines:
    stripped = line.strip()
    if stripped.startswith("[") and stripped.endswith("]"):
        if section == "deridod" and not done:
            out.append("HyphenDir=" + value)
            done = True
        section = stripped[1:-1].strip().lower()
    elif section == "deridod" and stripped.split("=", 1)[0].strip().lower() == "hyphendir":
        if not done:
            out.append("HyphenDir=" + value)
            done = True
        continue
    out.append(line)
if not done:
    if section != "deridod":
        out.append("[DerIdod]")
    out.append("HyphenDir=" + value)
tmp = path + ".new"
with open(tmp, "wb") as f:
    f.write(("\r\n".join(out) + "\r\n").encode("latin-1"))
os.replace(tmp, path)
PY
