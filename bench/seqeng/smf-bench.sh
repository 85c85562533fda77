#!/usr/bin/env bash
# Standard MIDI File speed beside an independent tool: bench_smf saves and
# loads a file of 1,000,000 events under Wine (it cannot start host tools),
# then midicsv dumps the same file here; all three rates in MB/s of file.
# Usage: bench/seqeng/smf-bench.sh BUILD_DIR
set -euo pipefail
export VLW_BUILD=$(realpath "${1:?usage: smf-bench.sh BUILD_DIR}")
root=$(realpath "$(dirname "$(realpath "$0")")/../..")
source "$root/tools/wine/env.sh"
mkdir -p "$VLW_TEST_DRIVE"
file="$VLW_TEST_DRIVE/bench-smf-$$.mid"
trap 'rm -f "$file"' EXIT
bash "$root/tools/wine/run.sh" "$VLW_BUILD/bin/bench_smf.exe" "T:\\$(basename "$file")"
bytes=$(stat -c %s "$file")
start=$(date +%s.%N)
midicsv "$file" > /dev/null
end=$(date +%s.%N)
awk -v b="$bytes" -v s="$start" -v e="$end" \
  'BEGIN { t = e - s; printf "midicsv: %8.1f ms  %7.1f MB/s\n", t * 1000, b / 1e6 / t }'
