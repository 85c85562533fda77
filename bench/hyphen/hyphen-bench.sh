#!/usr/bin/env bash
# VLWHYPH beside python3-pyphen on the same words, in one run: a long lyric
# text (an original verse and chorus, then 200,000 words drawn with a fixed
# seed from the dictionary's word list, in lines of eight) is written to the
# test drive; bench_hyphenate hyphenates its words through VLWHYPH.DLL under
# Wine (best of three passes), then pyphen, with the patterns the
# dictionary was built from, hyphenates the same words (best of three).
# Usage: bench/hyphen/hyphen-bench.sh BUILD_DIR   (build bench_hyphenate first)
set -euo pipefail
export VLW_BUILD=$(realpath "${1:?usage: hyphen-bench.sh BUILD_DIR}")
root=$(realpath "$(dirname "$(realpath "$0")")/../..")
source "$root/tools/wine/env.sh"
mkdir -p "$VLW_TEST_DRIVE"
text="$VLW_TEST_DRIVE/bench-hyphen-$$.txt"
trap 'rm -f "$text"' EXIT
/usr/bin/python3 - "$text" <<'PY'
import random, sys
verse = """Morning rolls across the harbour, lanterns fading one by one,
every sailor counts the hours till the working day is done.
Carry me, carry me, over the water and home,
wonderful evening, beautiful, never alone."""
words = [w.strip() for w in open("/usr/share/dict/american-english-large", encoding="latin-1")]
words = [w for w in words if w.isascii() and w.isalpha()]
rng = random.Random(41)
lines = [verse]
for i in range(0, 200000, 8):
    lines.append(" ".join(rng.choice(words) for _ in range(8)) + ",")
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
PY
bash "$root/tools/wine/run.sh" "$VLW_BUILD/bin/bench_hyphenate.exe" "T:\\$(basename "$text")"
/usr/bin/python3 - "$text" <<'PY'
import re, sys, time
import pyphen
text = open(sys.argv[1], "rb").read().decode("latin-1")
words = []
for run in re.split(r"[ \t\r\n.,]+", text):
    while run:
        words.append(run[:64])
        run = run[64:]
dic = pyphen.Pyphen(filename="/usr/share/hyphen/hyph_en_US.dic")
best = None
for _ in range(3):
    start = time.perf_counter()
    for w in words:
        dic.inserted(w)
    took = time.perf_counter() - start
    best = took if best is None or took < best else best
print("pyphen  : %d words             in %8.4f s, %10.0f words/s" % (len(words), best, len(words) / best))
PY
