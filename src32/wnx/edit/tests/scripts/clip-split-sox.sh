#!/usr/bin/env bash
# A split inside an audio event on real samples: sox makes the source (a
# sweep, 44100 Hz 16-bit mono, 2 seconds), the test ClipSplitSox.* splits
# a clip of it and writes the head and the new clip back as wave files
# with the cut's sample number, and numpy checks that the head is the
# source up to the cut, the new clip the rest, and both together the
# source, sample for sample.
# Usage: clip-split-sox.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../../tests/support/host-step.sh"
host_step_begin clip-split-sox "${1:-}"
host_step_folder clipsplit
sox -D -n -r 44100 -c 1 -b 16 -e signed "$out/source.wav" synth 2 sine 50-12000 gain -3 \
  || { echo "clip-split-sox: sox could not make the source" >&2; exit 1; }
VLW_CLIP_SPLIT_SOX="$out_t" host_step_run nxedit_tests.exe 'ClipSplitSox.*'

/usr/bin/python3 - "$out" <<'PY'
import sys, wave
import numpy as np
out = sys.argv[1]
def read(name):
    with wave.open(f"{out}/{name}") as w:
        return np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
source, head, tail = read("source.wav"), read("head.wav"), read("tail.wav")
cut = int(open(f"{out}/cut.txt").read())
failures = []
if not np.any(source):
    failures.append("the source is silent")
if not 0 < cut < len(source):
    failures.append(f"the cut {cut} is not inside the {len(source)} samples")
for name, got, want in (("head", head, source[:cut]), ("new clip", tail, source[cut:]),
                        ("head and new clip", np.concatenate([head, tail]), source)):
    if len(got) != len(want):
        failures.append(f"{name}: {len(got)} samples, expected {len(want)}")
    elif not np.array_equal(got, want):
        first = int(np.argmax(got != want))
        failures.append(f"{name}: differs first at sample {first}: {got[first]} != {want[first]}")
for f in failures:
    print("FAIL", f, file=sys.stderr)
if failures:
    sys.exit(1)
print(f"clip-split-sox: head {len(head)} and new clip {len(tail)} samples together equal the source's {len(source)}")
PY
