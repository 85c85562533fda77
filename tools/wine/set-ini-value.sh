#!/usr/bin/env bash
# Sets KEY of section "DerIdod" (the program's own settings) in an INI file
# to VALUE, keeping every other line of the file. With --keep, a value the
# file already holds for KEY stays (a person's own setting is never
# overwritten); only a missing key is added.
# Usage: set-ini-value.sh [--keep] INI_FILE KEY VALUE
set -euo pipefail
keep=0
if [ "${1:-}" = --keep ]; then
  keep=1
  shift
fi
ini=${1:?usage: set-ini-value.sh [--keep] INI_FILE KEY VALUE}
key=${2:?usage: set-ini-value.sh [--keep] INI_FILE KEY VALUE}
value=${3:?usage: set-ini-value.sh [--keep] INI_FILE KEY VALUE}
/usr/bin/python3 - "$ini" "$key" "$value" "$keep" <<'PY'
import os, sys
path, key, value, keep = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4] == "1"
lines = []
if os.path.exists(path):
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").splitlines()
out, section, done = [], None, False
for line in lines:
    stripped = line.strip()
    if stripped.startswith("[") and stripped.endswith("]"):
        if section == "deridod" and not done:
            out.append(key + "=" + value)
            done = True
        section = stripped[1:-1].strip().lower()
    elif section == "deridod" and stripped.split("=", 1)[0].strip().lower() == key.lower():
        if keep:
            sys.exit(0)
        if not done:
            out.append(key + "=" + value)
            done = True
        continue
    out.append(line)
if not done:
    if section != "deridod":
        out.append("[DerIdod]")
    out.append(key + "=" + value)
tmp = path + ".new"
with open(tmp, "wb") as f:
    f.write(("\r\n".join(out) + "\r\n").encode("latin-1"))
os.replace(tmp, path)
PY
