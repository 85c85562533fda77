#!/usr/bin/env bash
# Export Audio against numpy: sox makes two mono waves, the test
# ExportAudioTest.SoxWavesForTheHostStep puts them on two tracks at their
# volumes and pans (100 and pan 20; 127 and pan 100) and exports the
# selection's mix, and here numpy mixes the same waves with its own model
# of the mixer's gains (0.75 dB level steps, the quieter side of a panned
# track scaled by the pan's fraction) and compares.
# Usage: export-audio-sox.sh BUILD_DIR
set -uo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/../../../../../tests/support/host-step.sh"
host_step_begin edit-export-sox "${1:-}"
host_step_folder editexport

mono=(-r 44100 -c 1 -b 16 -e signed)
sox -D -n "${mono[@]}" "$out/low.wav" synth 1.5 sine 220 gain -3
sox -D -n "${mono[@]}" "$out/high.wav" synth 1 sine 1000 gain -1

export VLW_EDIT_EXPORT_SOX="$out_t"
host_step_run nxedit_tests.exe 'ExportAudioTest.SoxWavesForTheHostStep'

/usr/bin/python3 - "$out" <<'PY'
import sys, wave
import numpy as np
out = sys.argv[1]
def read(name):
    with wave.open(f"{out}/{name}") as w:
        return w.getnchannels(), np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.int64)
def level(volume, clip_gain=26575):
    scaled = min(clip_gain * volume // 127, 32767)
    return scaled * 127 // 32767
def level_gain(l):
    if l <= 0:
        return 0, 0
    if l < 7:
        return l + 1, 15
    return 8 + (l - 7) % 8, 15 - (l - 7) // 8
def pan_gain(d):
    if d <= 0:
        return 0, 0
    if d >= 64:
        return 1, 0
    return 8 + d % 8, 11 - d // 8
def track(x, volume, pan):
    m, s = level_gain(level(volume))
    full = (x * m) >> s
    if pan == 64:
        return full, full
    if pan < 64:
        fm, fs = pan_gain(pan)
        return full, (full * fm) >> fs
    # The right side mirrors the left about the centre 64: 65 is as far
    # from the right edge as 63 from the left.
    fm, fs = pan_gain(128 - pan)
    return (full * fm) >> fs, full
first, last = (int(v) for v in open(f"{out}/range.txt").read().split())
n = last - first
def part(x):
    y = np.zeros(n, dtype=np.int64)
    seg = x[first:last]
    y[:len(seg)] = seg
    return y
_, low = read("low.wav")
_, high = read("high.wav")
l1, r1 = track(part(low), 100, 20)
l2, r2 = track(part(high), 127, 100)
model = np.clip(np.stack([l1 + l2, r1 + r2], axis=1).reshape(-1), -32768, 32767)
channels, mix = read("mix.wav")
ok = channels == 2 and len(mix) == len(model)
diff = np.abs(mix - model).max() if ok else -1
ok = ok and diff <= 2
if not ok and channels == 2 and len(mix) == len(model):
    for c, name in ((0, "left"), (1, "right")):
        m, e = mix[c::2].astype(float), model[c::2].astype(float)
        for label, seg in (("low alone", slice(44100, 66150)), ("both", slice(0, 44100))):
            g = (m[seg] @ e[seg]) / max(e[seg] @ e[seg], 1)
            print(f"edit-export-sox: {name} {label}: the mix is {g:.4f} of the model", file=sys.stderr)
left_only = np.abs(r1).max() < np.abs(l1).max() / 4
print(f"edit-export-sox: {n} frames from sample {first}, {channels} channels, largest difference from the numpy mix {diff}",
      file=sys.stdout if ok else sys.stderr)
sys.exit(0 if ok and left_only else 1)
PY
