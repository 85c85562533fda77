#!/usr/bin/env bash
# The audio commands against sox and numpy: sox makes the inputs (a 440 Hz
# sine, a sweep, sox's reverse and linear fade of the sine, clicks half a
# second apart and a glide), the tests AudioSox.* run the commands on clips of them
# and write the clips' samples back as wave files, and here sox stats and
# numpy measure those against the inputs and against sox's own effects.
# Usage: audio-commands-sox.sh BUILD_DIR
set -uo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/../../../../../tests/support/host-step.sh"
host_step_begin edit-audio-sox "${1:-}"
host_step_folder editaudio

mono=(-r 44100 -c 1 -b 16 -e signed)
sox -D -n "${mono[@]}" "$out/sine.wav" synth 1 sine 440 gain -6
sox -D -n "${mono[@]}" "$out/sweep.wav" synth 1 sine 20-20000 gain -6
sox -D "$out/sine.wav" "$out/sine-sox-reverse.wav" reverse
sox -D "$out/sine.wav" "$out/sine-sox-fade-in.wav" fade t 1
# Eight clicks half a second apart after a quarter of a second of silence.
sox -D -n "${mono[@]}" "$out/click.wav" synth 0.01 square 1000 gain -3 pad 0 0.49
sox -D "$out/click.wav" "$out/clicks.wav" repeat 7 pad 0.25 0
# A glide from 440 Hz up a semitone.
sox -D -n "${mono[@]}" "$out/glide.wav" synth 1 sine 440-466.16 gain -6

export VLW_EDIT_AUDIO_SOX="$out_t"
host_step_run nxedit_tests.exe 'AudioSox.*:AudioSoxPitch.*'

fail=0
rms_db() { sox "$1" -n stats 2>&1 | awk '/^RMS lev dB/ {print $4}'; }
check_db() { # name measured expected tolerance
  if awk -v m="$2" -v e="$3" -v t="$4" 'BEGIN { d = m - e; if (d < 0) d = -d; exit !(d <= t) }'; then
    echo "edit-audio-sox: $1: $2 dB (expected $3 ± $4)"
  else
    echo "edit-audio-sox: $1: $2 dB, expected $3 ± $4" >&2
    fail=1
  fi
}
sine=$(rms_db "$out/sine.wav")
check_db "Louder twice (sox stats)" "$(rms_db "$out/louder-twice.wav")" "$(awk -v s="$sine" 'BEGIN { print s + 6.02 }')" 0.05
check_db "Louder then Quieter (sox stats)" "$(rms_db "$out/louder-quieter.wav")" "$sine" 0.01

/usr/bin/python3 - "$out" <<'PY' || fail=1
import sys, wave
import numpy as np
out = sys.argv[1]
def read(name):
    with wave.open(f"{out}/{name}") as w:
        return np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.int64)
ok = True
def check(what, good, detail):
    global ok
    print(f"edit-audio-sox: {what}: {'ok' if good else 'FAILED'} ({detail})", file=sys.stdout if good else sys.stderr)
    ok = ok and good
sine = read("sine.wav")
# Each step truncates toward zero and 1.4142 x 0.7071 is 0.99998: up to a
# quarter of full scale the samples come back within 1 LSB, above it
# within 2.
diff = np.abs(read("louder-quieter.wav") - sine)
low = np.abs(sine) <= 8192
check("Louder then Quieter within 1 LSB up to a quarter of full scale (numpy)", diff[low].max() <= 1,
      f"largest difference {diff[low].max()}")
check("Louder then Quieter within 2 LSB above it (numpy)", diff.max() <= 2, f"largest difference {diff.max()}")
rev = read("reversed.wav")
check("Reverse equals sox reverse", np.array_equal(rev, read("sine-sox-reverse.wav")), f"{len(rev)} samples")
check("Reverse twice restores", np.array_equal(read("reversed-twice.wav"), sine), f"{len(sine)} samples")
# sox rounds its gains and samples, the engine truncates both toward zero.
fade = np.abs(read("fade-in.wav") - read("sine-sox-fade-in.wav")).max()
check("linear fade in equals sox fade t within 3 LSB", fade <= 3, f"largest difference {fade}")
sweep = read("sweep.wav")
check("all-zero graphic EQ leaves the sweep", np.array_equal(read("eq-zero.wav"), sweep), f"{len(sweep)} samples")
# The sweep's spectrum before and after the 1k band cut by 12 dB: power in
# bands of frequency, compared in dB.
def spectrum(x):
    return np.abs(np.fft.rfft(x.astype(float))) ** 2
freqs = np.fft.rfftfreq(len(sweep), 1 / 44100)
before, after = spectrum(sweep), spectrum(read("eq-1k.wav"))
def gain(lo, hi):
    m = (freqs >= lo) & (freqs < hi)
    return 10 * np.log10(after[m].sum() / before[m].sum())
g1k, glow, ghigh = gain(900, 1100), gain(150, 300), gain(5000, 9000)
check("1k band cut lowers 900-1100 Hz", g1k < -5, f"{g1k:.2f} dB")
check("1k band cut keeps 150-300 Hz", abs(glow) < 1, f"{glow:.2f} dB")
check("1k band cut keeps 5-9 kHz", abs(ghigh) < 1, f"{ghigh:.2f} dB")

# Extract Timing: the clicks' onsets found here, the pulses and tempo map
# the test wrote. Quarter pulses in 4/4 0.5 s apart are 120 quarter notes a
# minute; each change starts a whole number of quarters after the first.
clicks = read("clicks.wav")
loud = np.abs(clicks) > 8000
onsets = [i for i in np.flatnonzero(loud) if i == 0 or not loud[max(0, i - 441):i].any()]
gaps = np.diff(onsets) / 44100
check("sox clicks 0.5 s apart (numpy)", len(onsets) == 8 and np.allclose(gaps, 0.5, atol=0.001), f"{gaps}")
pulses = np.loadtxt(f"{out}/timing-pulses.txt", dtype=np.int64, ndmin=1)
near = len(pulses) == len(onsets) and all(0 <= p - o <= 882 for p, o in zip(pulses, onsets))
check("one pulse per click, within two 10 ms blocks of its onset", near, f"pulses {list(pulses)}, onsets {onsets}")
tempos = np.loadtxt(f"{out}/timing-tempos.txt", dtype=np.int64, ndmin=2)
changes = tempos[1:]
check("tempo changes of 120 BPM (12000) within 2 %", len(changes) >= 1 and np.all(np.abs(changes[:, 1] - 12000) <= 240),
      f"{changes[:, 1].tolist()}")
check("tempo changes a quarter apart", np.all((changes[:, 0] - changes[0, 0]) % 480 == 0), f"{changes[:, 0].tolist()}")

# Pitch Detection: the sine's and the glide's frequencies from their
# spectra; the sine gives its note, the glide that note and a wheel that
# rises towards the semitone it climbs.
def peak_hz(x):
    n = 1 << 18
    spectrum = np.abs(np.fft.rfft(x.astype(float) * np.hanning(len(x)), n))
    return np.fft.rfftfreq(n, 1 / 44100)[spectrum.argmax()]
def midi(hz):
    return int(round(69 + 12 * np.log2(hz / 440)))
def lines(name):
    return np.loadtxt(f"{out}/{name}", dtype=np.int64, ndmin=2)
hz = peak_hz(sine)
notes = lines("sine-notes.txt")
check("the sine's note", notes.shape[0] == 1 and notes[0, 1] == midi(hz), f"{hz:.1f} Hz, notes {notes.tolist()}")
glide = read("glide.wav")
start, end = peak_hz(glide[:4096]), peak_hz(glide[-4096:])
gnotes, gwheels = lines("glide-notes.txt"), lines("glide-wheels.txt")
check("the glide's note is its starting note", gnotes.shape[0] == 1 and gnotes[0, 1] == midi(start),
      f"{start:.1f} Hz, notes {gnotes.tolist()}")
# The wheel bends the note's own pitch (440 Hz for note 69) at a range of
# two semitones; its last rise reaches the glide's end within a few
# analysis steps.
semitones = 12 * np.log2(end / 440)
top = (gwheels[:-1, 1].max() - 8192) / 4096 if len(gwheels) > 1 else 0
check("the glide's wheel rises to where it ends within 0.15 semitone", abs(top - semitones) < 0.15,
      f"end {end:.1f} Hz = {semitones:.2f}, wheel {top:.2f} semitones")
sys.exit(0 if ok else 1)
PY
exit $fail
