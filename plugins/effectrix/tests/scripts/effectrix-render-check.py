"""Measures the files that the Effectrix render tests wrote (see
effectrix-render-check.sh) with numpy; exits nonzero on any failure."""
import sys
import wave

import numpy as np

folder = sys.argv[1]
failures = []


def read(name):
    with wave.open(f"{folder}/{name}", "rb") as w:
        return np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64)


def check(ok, message):
    print(("ok   " if ok else "FAIL ") + message)
    if not ok:
        failures.append(message)


def schroeder_t30(ir, rate=44100):
    """The reverberation time from the Schroeder backward integral: the
    slope between -5 and -35 dB, extended to 60 dB."""
    energy = np.cumsum((ir ** 2)[::-1])[::-1]
    db = 10 * np.log10(energy / energy[0] + 1e-30)
    start = np.argmax(db <= -5)
    stop = np.argmax(db <= -35)
    t = np.arange(start, stop) / rate
    slope = np.polyfit(t, db[start:stop], 1)[0]
    return -60.0 / slope


manifest = [line.split() for line in open(f"{folder}/manifest.txt")]

# Decay time. The fixed path truncates its products toward minus infinity,
# so each comb settles on a small negative constant after the sound (about
# -1 / (1 - loop gain) in sample units): the response is measured above
# that floor (the mean of its last half second). From 0.5 s on, T30 lies
# within 25 % of the comb design's time at DC (the low-pass in each comb's
# loop makes high frequencies die sooner, so it runs a little short). At
# 0.25 s the comb feedback is negative and the loop rings longest near the
# top of the band, so the time there is only bounded: under 0.75 s. The
# times rise with the decay on both paths.
ir = {}
for entry in (e for e in manifest if e[0] == "ir"):
    _, name, path, decay, design = entry
    samples = read(name)
    floor = samples[-22050:].mean()
    samples = samples - floor
    ir[(path, float(decay))] = samples
    t30 = schroeder_t30(samples)
    if float(decay) >= 0.5:
        ok = abs(t30 / float(design) - 1) < 0.25
    else:
        ok = t30 < 0.75
    check(ok, f"{path} decay {decay} s: T30 {t30:.3f} s, design {float(design):.3f} s, floor {floor:.1f}")
for path in ("fixed", "float"):
    times = [schroeder_t30(ir[(path, d)]) for d in sorted(d for p, d in ir if p == path)]
    check(all(a < b for a, b in zip(times, times[1:])), f"{path}: decay times rise with the decay {times}")

# The two paths (above the fixed path's floor): their impulse responses
# agree to 28 dB below the response (measured: -31 to -33 dB) (the fixed path's 21/128 comb scaling
# and its truncated 16.16 gains shift the long tails' phases).
for decay in sorted(d for p, d in ir if p == "float"):
    a, b = ir[("fixed", decay)], ir[("float", decay)]
    n = min(len(a), len(b))
    error_db = 10 * np.log10(np.sum((a[:n] - b[:n]) ** 2) / np.sum(b[:n] ** 2))
    check(error_db < -28, f"decay {decay}: fixed and float differ by {error_db:.1f} dB")

# Bypass: bit-identical.
check(np.array_equal(read("noise.wav"), read("bypass.wav")), "wet 0 / dry 1 is bit-identical to its input")

# Full scale: twice the half-gain output where it fits, the rail of the same
# sign where it does not; a wrapped sample would have the opposite sign.
for path in ("fixed", "float"):
    full = read(f"square-{path}-full.wav")
    twice = 2 * read(f"square-{path}-half.wav")
    over = np.abs(twice) > 32767 + 8
    rails = np.where(twice > 0, 32767, -32768)
    check(np.array_equal(full[over], rails[over]) and np.all(np.abs(full[~over] - twice[~over]) <= 8)
          and over.sum() > 1000,
          f"{path}: full scale saturates at the rails and never wraps ({over.sum()} samples at a rail)")

# Chorus: a 1 kHz sine, delay swung by the LFO, shows sidebands at 1 kHz
# plus and minus the LFO rate; nothing else near the carrier comes close.
for entry in (e for e in manifest if e[0] == "chorus"):
    _, name, rate = entry
    rate = float(rate)
    x = read(name)[44100:]                 # past the delay's start
    spectrum = np.abs(np.fft.rfft(x * np.hanning(len(x))))
    hz = np.fft.rfftfreq(len(x), 1 / 44100)
    def level(f):
        i = np.argmin(np.abs(hz - f))
        return 20 * np.log10(spectrum[max(i - 1, 0):i + 2].max() + 1e-12)
    carrier = level(1000)
    lower, upper = level(1000 - rate), level(1000 + rate)
    between = max(level(1000 + rate / 2), level(1000 - rate / 2))
    check(lower > carrier - 20 and upper > carrier - 20 and between < carrier - 40,
          f"chorus {rate} Hz: sidebands {lower - carrier:.1f} / {upper - carrier:.1f} dB, "
          f"half-way {between - carrier:.1f} dB")

if failures:
    print(f"{len(failures)} check(s) failed", file=sys.stderr)
    sys.exit(1)
