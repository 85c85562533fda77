#!/usr/bin/python3
"""Reference results of the effect tests, computed with scipy and numpy.

Usage: fx-oracle.py FOLDER
Reads FOLDER/sweep.raw (16-bit signed mono, made by sox) and writes:
  filters.txt    per filter band: a line "band FAMILY TYPE F1 F2 SECTIONS
                 PASSDB STOPDB RATE COUNT" and COUNT lines "HZ MAGNITUDE":
                 the magnitude response of scipy's design of that band
  sweep-N.f32    the sweep filtered by scipy.signal.sosfilt with sweep band N
                 of filters.txt (little-endian 32-bit floats), N = 0, 1, ...
  sweeps.txt     one line per sweep band: "N FAMILY TYPE F1 F2 SECTIONS
                 PASSDB STOPDB RATE"
  fft-NAME.raw   1024 input samples (16-bit signed) of a transform case
  fft-NAME.txt   numpy.fft.rfft of them: 512 lines "RE IM" (bins 0..511)

The band designs follow the engine's rules of a band: an analog prototype
(Butterworth, or Chebyshev with 0.5 dB ripple) of order 2 x SECTIONS whose
zeros sit at the poles divided by g2^(1/(2N)) when the stop-band gain g2 is
above 1e-16; prewarped edges; scipy's lp2lp/lp2hp/lp2bp/lp2bs and bilinear
transforms; the gain set so that the response at the reference point of
the pass band is g1 (divided by the 0.5 dB ripple for Chebyshev bands other
than band-pass). Resonator bands are scipy's iirpeak at the centre
frequency with Q = fc / (sqrt(2) x bandwidth).
"""
import math
import os
import sys

import numpy as np
from scipy import signal

HIGH, LOW, BANDPASS, BANDSTOP = 0, 1, 2, 3
BUTTER, CHEBY, RESONATOR = 1, 2, 3

# family, type, f1, f2, sections, pass dB, stop dB, rate
BANDS = [
    (BUTTER, LOW, 1000, 0, 1, 0, -96, 44100),
    (BUTTER, LOW, 5000, 0, 3, 0, -80, 48000),
    (BUTTER, HIGH, 300, 0, 2, 0, -96, 44100),
    (BUTTER, HIGH, 4000, 0, 1, -6, -60, 22050),
    (BUTTER, BANDPASS, 500, 2000, 1, 0, -96, 44100),
    (BUTTER, BANDPASS, 3000, 1000, 2, 6, -80, 32000),
    (BUTTER, BANDSTOP, 800, 1600, 1, 0, -96, 44100),
    (BUTTER, BANDSTOP, 8000, 12000, 2, 0, -70, 44100),
    (CHEBY, LOW, 2000, 0, 2, 0, -96, 44100),
    (CHEBY, LOW, 6000, 0, 1, 3, -60, 22050),
    (CHEBY, HIGH, 1000, 0, 2, 0, -96, 44100),
    (CHEBY, BANDPASS, 1000, 4000, 2, 0, -96, 44100),
    (CHEBY, BANDSTOP, 2000, 3000, 1, 0, -80, 44100),
    (CHEBY, BANDSTOP, 12000, 16000, 2, 0, -80, 48000),
    (RESONATOR, BANDPASS, 900, 1100, 1, 0, 0, 44100),
    (RESONATOR, BANDPASS, 2000, 6000, 1, -3, 0, 22050),
    (RESONATOR, LOW, 3000, 0, 1, 0, 0, 44100),
    # No stop-band floor: the plain designs with zeros at -1 and +1.
    (BUTTER, LOW, 2000, 0, 2, 0, -400, 44100),
    (BUTTER, HIGH, 2000, 0, 2, 0, -400, 44100),
    (BUTTER, BANDPASS, 1000, 3000, 1, 0, -400, 44100),
    (CHEBY, BANDSTOP, 5000, 7000, 1, 0, -400, 44100),
]

# Indexes into BANDS of the bands the sweep runs through.
SWEEP_BANDS = [0, 2, 4, 8, 14]


def design(family, btype, f1, f2, sections, pass_db, stop_db, rate):
    """(b, a) or sos of the band; returns a (zeros, poles, gain) tuple."""
    g1 = 10.0 ** (pass_db / 20.0)
    g2 = 10.0 ** (stop_db / 20.0)
    if btype in (HIGH, LOW):
        lo, hi = 0.0, float(f1)
    else:
        lo, hi = float(min(f1, f2)), float(max(f1, f2))
    if family == RESONATOR:
        fc = (lo + hi) / 2.0
        q = fc / (math.sqrt(2.0) * (hi - lo))
        b, a = signal.iirpeak(fc, q, fs=rate)
        z, p, k = signal.tf2zpk(b * g1, a)
        return z, p, k
    n = 2 * sections
    if family == BUTTER:
        z, p, k = signal.buttap(n)
        ripple = 1.0
    else:
        z, p, k = signal.cheb1ap(n, 0.5)
        ripple = 10.0 ** (0.5 / 20.0)
    if g2 > 1e-16:
        z = p / (g2 ** (1.0 / (2 * n)))
    warp = lambda f: 2.0 * rate * math.tan(math.pi * f / rate)
    if btype == LOW:
        z, p, k = signal.lp2lp_zpk(z, p, k, warp(hi))
    elif btype == HIGH:
        z, p, k = signal.lp2hp_zpk(z, p, k, warp(hi))
    else:
        w1, w2 = warp(lo), warp(hi)
        wo, bw = math.sqrt(w1 * w2), w2 - w1
        if btype == BANDPASS:
            z, p, k = signal.lp2bp_zpk(z, p, k, wo, bw)
        else:
            z, p, k = signal.lp2bs_zpk(z, p, k, wo, bw)
    z, p, k = signal.bilinear_zpk(z, p, k, rate)
    # Normalize at the reference point of the pass band.
    if btype == HIGH:
        zr = -1.0 + 0j
    elif btype == LOW:
        zr = 1.0 + 0j
    elif btype == BANDPASS:
        w = math.pi * (lo + hi) / rate
        zr = complex(math.cos(w), math.sin(w))
    else:
        zr = 1.0 + 0j if rate / 4.0 <= (lo + hi) / 2.0 else -1.0 + 0j
    level = abs(np.prod(zr - z) / np.prod(zr - p))
    target = g1 / (ripple if btype != BANDPASS else 1.0)
    return z, p, target / level


def response(zpk, rate, freqs):
    z, p, k = zpk
    _, h = signal.freqz_zpk(z, p, k, worN=freqs, fs=rate)
    return np.abs(h)


def main():
    folder = sys.argv[1]
    with open(os.path.join(folder, "filters.txt"), "w") as out:
        for band in BANDS:
            rate = band[7]
            freqs = np.unique(np.concatenate([
                np.geomspace(20.0, 0.495 * rate, 96),
                [f for f in (band[2], band[3]) if 0 < f < rate / 2],
            ]))
            mags = response(design(*band), rate, freqs)
            out.write("band %d %d %d %d %d %d %d %d %d\n" % (band + (len(freqs),)))
            for f, m in zip(freqs, mags):
                out.write("%.6f %.9g\n" % (f, m))

    sweep = np.fromfile(os.path.join(folder, "sweep.raw"), dtype="<i2").astype(np.float64)
    with open(os.path.join(folder, "sweeps.txt"), "w") as out:
        for n, index in enumerate(SWEEP_BANDS):
            band = BANDS[index]
            sos = signal.zpk2sos(*design(*band))
            signal.sosfilt(sos, sweep).astype("<f4").tofile(os.path.join(folder, "sweep-%d.f32" % n))
            out.write("%d %d %d %d %d %d %d %d %d\n" % ((n,) + band))

    rng = np.random.default_rng(20261214)
    t = np.arange(1024)
    cases = {
        "impulse0": np.where(t == 0, 30000, 0),
        "impulse77": np.where(t == 77, -20000, 0),
        "sine": np.round(12000 * np.sin(2 * np.pi * 37 * t / 1024)),
        "sines": np.round(8000 * np.sin(2 * np.pi * 5.5 * t / 1024) + 6000 * np.cos(2 * np.pi * 300 * t / 1024)),
        "noise": rng.integers(-32768, 32768, 1024),
        "constant": np.full(1024, 1234),
    }
    for name, samples in cases.items():
        samples = np.asarray(samples, dtype="<i2")
        samples.tofile(os.path.join(folder, "fft-%s.raw" % name))
        spectrum = np.fft.rfft(samples.astype(np.float64))[:512]
        with open(os.path.join(folder, "fft-%s.txt" % name), "w") as out:
            for x in spectrum:
                out.write("%.3f %.3f\n" % (x.real, x.imag))


if __name__ == "__main__":
    main()
