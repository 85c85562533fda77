#!/usr/bin/env bash
# The dictionary inside the built library: every "DICT" resource that
# wrestool extracts equals the generated file of its letter, the library
# holds the size strings of those files, and the validator finds the
# generated files well formed and each damaged copy faulty.
# Usage: check-resources.sh LIBRARY DICTIONARY_DIR WORK_DIR
set -euo pipefail
library=${1:?library}
dict=${2:?dictionary folder}
work=${3:?work folder}
here=$(dirname "$(realpath "$0")")
tools=$(dirname "$(dirname "$here")")/tools
python=/usr/bin/python3

case "$work" in
  ""|/) echo "check-resources.sh: refusing work folder '$work'" >&2; exit 2 ;;
esac
rm -rf -- "$work"
mkdir -p -- "$work/extracted"

for letter in {A..Z}; do
  wrestool -x --raw --type=+DICT --name=+$letter --language=1033 -o "$work/extracted/$letter.dict" "$library"
  cmp "$work/extracted/$letter.dict" "$dict/$letter.dict"
done
echo "26 resources equal the generated files"

# The string table: string id = letter - 'A', the decimal size of its file.
wrestool -x --raw --type=6 "$library" >"$work/strings.bin"
"$python" - "$work/strings.bin" "$dict" <<'PY'
import os, struct, sys
data = open(sys.argv[1], "rb").read()
# String blocks of 16 counted UTF-16 strings; ids 0..15 and 16..31 here.
strings = []
pos = 0
while pos + 2 <= len(data):
    n = struct.unpack_from("<H", data, pos)[0]; pos += 2
    strings.append(data[pos:pos + 2 * n].decode("utf-16-le")); pos += 2 * n
for i in range(26):
    size = os.path.getsize(os.path.join(sys.argv[2], chr(65 + i) + ".dict"))
    if strings[i] != str(size):
        sys.exit("string %d is %r, file %s is %d bytes" % (i, strings[i], chr(65 + i), size))
print("26 size strings equal the files' sizes")
PY

"$python" "$tools/check_dictionary.py" "$dict"

# Damaged copies: each must be refused.
damage() {
  local name=$1 script=$2
  local copy="$work/damaged-$name"
  mkdir -p -- "$copy"
  cp -- "$dict"/*.dict "$dict/Dictionary.rc" "$copy/"
  "$python" - "$copy" <<PY
import os, sys
d = sys.argv[1]
def read(l): return open(os.path.join(d, l + ".dict"), "rb").read()
def write(l, b): open(os.path.join(d, l + ".dict"), "wb").write(b)
$script
PY
  if "$python" "$tools/check_dictionary.py" "$copy" >"$copy.out"; then
    echo "validator accepted the damaged copy '$name'" >&2
    exit 1
  fi
  echo "damaged copy '$name' refused: $(head -1 "$copy.out")"
}
damage order 'b = read("B").split(b"\n"); b[0], b[1] = b[1], b[0]; write("B", b"\n".join(b))'
damage crlf 'write("C", read("C").replace(b"\n", b"\r\n", 1))'
damage no-final-lf 'write("D", read("D")[:-1])'
damage empty-line 'write("E", b"\n" + read("E"))'
damage long-line 'write("F", read("F") + b"z" * 63 + b"\n")'
damage size 'rc = os.path.join(d, "Dictionary.rc"); text = open(rc).read(); open(rc, "w").write(text.replace(chr(10) + "    6, \"", chr(10) + "    6, \"1"))'
damage high-byte 'write("H", read("H").replace(b"a", b"\xe9", 1))'

rm -rf -- "$work"
