#!/usr/bin/env bash
# Makes the wave files that the reading tests take from sox, into the test
# drive's folder wave\sox: for every case NAME.wav and NAME.raw (its samples
# as sox decodes them, in the file's own encoding). Files are made under a
# temporary name and moved into place, so a test reading them meanwhile sees
# either the old or the new, identical file.
# Usage: wave-sox-inputs.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../../../../tests/support/host-step.sh"
host_step_begin wave-sox-inputs "${1:-}"

out="$VLW_TEST_DRIVE/wave/sox"
mkdir -p "$out"
work=$(mktemp -d "$out/.make.XXXXXX")
trap 'rm -rf "$work"' EXIT

make() {  # NAME RATE CHANNELS [sox output options...] -- synth arguments
  local name=$1 rate=$2 channels=$3; shift 3
  local options=()
  while [ "$1" != "--" ]; do options+=("$1"); shift; done
  shift
  sox -D -r "$rate" -n -r "$rate" -c "$channels" "${options[@]}" "$work/$name.wav" synth "$@"
}

make mono16 44100 1 -b 16 -- 1001s sine 440 gain -3
make stereo16 48000 2 -b 16 -- 777s sine 440 sine 660 gain -1
make mono8 8000 1 -b 8 -e unsigned -- 501s sine 300
make mono24 44100 1 -b 24 -- 333s sine 1000 gain -6
make float32 22050 1 -b 32 -e floating-point -- 250s sine 200
make ima 8000 1 -e ima-adpcm -- 1010s sine 300
# A text-tag list chunk between "fmt " and "data" of a sox file.
make listsrc 22050 1 -b 16 -- 4099s sine 500
/usr/bin/python3 - "$work/listsrc.wav" "$work/list16.wav" <<'PY'
import struct, sys
src = open(sys.argv[1], 'rb').read()
assert src[:4] == b'RIFF' and src[8:12] == b'WAVE'
pos, chunks = 12, []
while pos + 8 <= len(src):
    tag, size = struct.unpack('<4sI', src[pos:pos + 8])
    chunks.append((tag, src[pos:pos + 8 + size + (size & 1)]))
    pos += 8 + size + (size & 1)
text = b'Take one\0'
info = b'INFO' + b'ICMT' + struct.pack('<I', len(text)) + text + b'\0' * (len(text) & 1)
lst = b'LIST' + struct.pack('<I', len(info)) + info
body = b''
for tag, chunk in chunks:
    if tag == b'data':
        body += lst
    body += chunk
open(sys.argv[2], 'wb').write(b'RIFF' + struct.pack('<I', 4 + len(body)) + b'WAVE' + body)
PY
rm "$work/listsrc.wav"

for wav in "$work"/*.wav; do
  sox "$wav" -t raw "${wav%.wav}.raw"
done
# A sox file cut in the middle of its audio.
head -c 1000 "$work/mono16.wav" > "$work/cut16.wav"

for f in "$work"/*; do
  mv -f "$f" "$out/"
done
echo "wave inputs in $out: $(cd "$out" && ls | tr '\n' ' ')"
