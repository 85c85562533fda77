#!/usr/bin/env bash
# Instruction counts of the main benchmarks under callgrind, beside the same
# work done by the reference each benchmark measures with it (std::vector
# and the standard containers, plain loops). Counts repeat from run to run
# and from machine to machine, unlike times on a busy machine. Run by hand:
#
#   bash bench/callgrind.sh [BUILD_DIR]   (build-native-bench by default)
#
# It builds the native benchmarks without sanitizers (native/CMakeLists.txt)
# and runs each at a reduced size. Each result line shows the engine's count,
# the reference's and their ratio; a line whose measurements were already
# shown (one reference for two walks) repeats them.
set -euo pipefail
root=$(dirname "$(dirname "$(realpath "$0")")")
build=${1:-$root/build-native-bench}

# 32-bit x86 programs, the product's data model, where the kernel runs them,
# else x86_64, as tools/native-test.sh chooses: valgrind runs neither 32-bit
# programs on a kernel that cannot nor anything under an emulator.
if bash "$root/tools/runs-32bit.sh"; then
  native_32bit=ON
else
  native_32bit=OFF
  echo "This machine runs no 32-bit programs: the benchmarks are x86_64 programs."
fi
cmake -S "$root/native" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVLW_NATIVE_SANITIZE=OFF -DVLW_NATIVE_FUZZ=OFF -DVLW_NATIVE_TESTS=OFF \
  -DVLW_NATIVE_32BIT=$native_32bit >/dev/null
ninja -C "$build" bench_containers bench_streams bench_mixing bench_smf bench_qsl_loop >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# count NAME PROGRAM ARGS...: runs the program under callgrind, one dump per
# measurement and per result line, and prints the result lines with counts.
count() {
  local name=$1
  shift
  echo "== $name ($*)"
  valgrind --tool=callgrind --collect-atstart=yes --dump-instr=no \
    --callgrind-out-file="$work/$name.%p" "$@" >"$work/$name.txt" 2>"$work/$name.log"
  /usr/bin/python3 - "$work" "$name" <<'PY'
import glob, os, re, sys
work, name = sys.argv[1], sys.argv[2]

def dump_number(path):
    # callgrind.out.PID.N: the N-th dump; the final dump has no number.
    m = re.search(r'\.(\d+)$', path[len(os.path.join(work, name)) + 1:])
    return int(m.group(1)) if m else 1 << 30

dumps = []
for path in sorted(glob.glob(os.path.join(work, name + '.*')), key=dump_number):
    if path.endswith(('.txt', '.log')):
        continue
    kind, total = None, None
    with open(path) as f:
        for line in f:
            if line.startswith('desc: Trigger:'):
                kind = 'measure' if 'measure' in line else 'report' if 'report' in line else None
            elif line.startswith(('summary:', 'totals:')):
                total = int(line.split()[1])
    if kind:
        dumps.append((kind, total or 0))

# The result lines are the program's last lines, one per report dump.
lines = [l for l in open(os.path.join(work, name + '.txt')).read().splitlines() if l.strip()]
reports = sum(1 for kind, _ in dumps if kind == 'report')
results = lines[len(lines) - reports:] if reports <= len(lines) else []
group, shared, row = [], 0, 0
for kind, total in dumps:
    if kind == 'measure':
        if shared:
            group, shared = [], 0
        group.append(total)
        continue
    label = results[row][:32].strip() if row < len(results) else '?'
    row += 1
    # A group holds the engine's measurements, then the reference's; the
    # result lines after it take the engine's ones in turn.
    if len(group) >= 2:
        ours, reference = group[min(shared, len(group) - 2)], group[-1]
        print(f'  {label:<32} ours {ours:>14,}   reference {reference:>14,}   ratio {ours / max(reference, 1):6.2f}')
    else:
        print(f'  {label:<32} counts {group}')
    shared += 1
PY
}

count containers "$build/bin/bench_containers.exe" 5000
count streams "$build/bin/bench_streams.exe" 20000
count mixing "$build/bin/bench_mixing.exe" 4096 16
# A script loop of 1,000,000 passes beside the plain loop: five rounds of
# each, the script's first round beside the plain loop's last (their counts
# repeat).
count qsl_loop "$build/bin/bench_qsl_loop.exe"

# The MIDI file reader beside midicsv reading the same file: bench_smf saves
# a song as a Standard MIDI File and loads it back, each a measured stretch;
# midicsv, a whole program, then reads and prints the file it wrote.
smf_counts() {
  local events=$1 file="$work/bench.mid"
  echo "== smf ($events events)"
  valgrind --tool=callgrind --collect-atstart=yes --dump-instr=no \
    --callgrind-out-file="$work/smf.%p" "$build/bin/bench_smf.exe" "$file" "$events" >"$work/smf.txt" 2>"$work/smf.log"
  valgrind --tool=callgrind --dump-instr=no --callgrind-out-file="$work/midicsv.out" \
    midicsv "$file" >/dev/null 2>"$work/midicsv.log"
  /usr/bin/python3 - "$work" <<'PY'
import glob, os, re, sys
work = sys.argv[1]
def total(path):
    for line in open(path):
        if line.startswith(('summary:', 'totals:')):
            return int(line.split()[1])
    return 0
measures = []
for path in sorted(glob.glob(os.path.join(work, 'smf.*')), key=lambda p: int(re.search(r'\.(\d+)$', p).group(1)) if re.search(r'\.\d+\.\d+$', p) else 1 << 30):
    if path.endswith(('.txt', '.log')):
        continue
    if any('measure' in l for l in open(path) if l.startswith('desc: Trigger:')):
        measures.append(total(path))
reference = total(os.path.join(work, 'midicsv.out'))
if len(measures) >= 2:
    save, load = measures[0], measures[1]
    print(f'  {"save":<32} ours {save:>14,}')
    print(f'  {"load":<32} ours {load:>14,}   midicsv {reference:>14,}   ratio {load / max(reference, 1):6.2f}')
else:
    print(f'  counts {measures}, midicsv {reference}')
PY
}
smf_counts 50000
