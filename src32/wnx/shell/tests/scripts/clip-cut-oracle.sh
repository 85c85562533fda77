#!/usr/bin/env bash
# An overwrite that cuts an audio clip into a head and a tail, on real
# samples: sox makes the source (a sweep under noise, 44100 Hz 16-bit mono,
# 3 seconds), the test wipes a range from a clip of it and writes the head
# and tail bodies with the cut's sample numbers, and numpy compares them
# with the source: the head is the source up to the cut, the tail the
# source from the range's end on, sample for sample.
# Usage: clip-cut-oracle.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../../tests/support/host-step.sh"
host_step_begin clip-cut-oracle "${1:-}"
host_step_folder clipcut
sox -D -n -r 44100 -c 1 -b 16 -e signed "$out/reference.wav" synth 3 sine 100-8000 gain -3 \
  || { echo "clip-cut-oracle: sox could not make the source" >&2; exit 1; }
# The clip takes its file as its own and deletes it with its last
# reference: the test gets a copy.
cp "$out/reference.wav" "$out/source.wav"
VLW_CLIP_CUT_DIR="$out_t" host_step_run nxshell_tests.exe 'ClipCutOracle.*'

/usr/bin/python3 - "$out" <<'PY'
import sys, wave
import numpy as np
out = sys.argv[1]
with wave.open(f"{out}/reference.wav") as w:
    source = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
cut0, cut1, duration = (int(v) for v in open(f"{out}/cut.txt").read().split())
head = np.fromfile(f"{out}/head.raw", dtype="<i2")
tail = np.fromfile(f"{out}/tail.raw", dtype="<i2")
failures = []
if len(source) != duration:
    failures.append(f"the clip has {duration} samples, the source {len(source)}")
if not np.any(source):
    failures.append("the source is silent")
for name, got, want in (("head", head, source[:cut0]), ("tail", tail, source[cut1:])):
    if len(got) != len(want):
        failures.append(f"{name}: {len(got)} samples, expected {len(want)}")
    elif not np.array_equal(got, want):
        first = int(np.argmax(got != want))
        failures.append(f"{name}: differs first at sample {first}: {got[first]} != {want[first]}")
for f in failures:
    print("FAIL", f, file=sys.stderr)
if failures:
    sys.exit(1)
print(f"clip-cut-oracle: head {len(head)} and tail {len(tail)} samples equal the source around the cut {cut0}..{cut1}")
PY
