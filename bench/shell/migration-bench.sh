#!/usr/bin/env bash
# The settings migration's search beside an independent tool: a sandbox tree
# of 50,000 folders (50 x 40 x 25, with a recognised INI file in every
# hundredth folder and another INI file in every tenth) made in the tests'
# scratch drive T:, walked by bench_migration_search under Wine, then by
# find -iname '*.ini' here; both times and their ratio.
# Usage: bench/shell/migration-bench.sh BUILD_DIR
set -euo pipefail
export VLW_BUILD=$(realpath "${1:?usage: migration-bench.sh BUILD_DIR}")
root=$(realpath "$(dirname "$(realpath "$0")")/../..")
source "$root/tools/wine/env.sh"
mkdir -p "$VLW_TEST_DRIVE"
name="bench-migration-$$"
tree="$VLW_TEST_DRIVE/$name"
trap 'rm -rf "$tree"' EXIT
python3 - "$tree" <<'PY'
import os, sys
root = sys.argv[1]
n = 0
for a in range(50):
    for b in range(40):
        for c in range(25):
            d = os.path.join(root, "area%02d" % a, "group%02d" % b, "folder%02d" % c)
            os.makedirs(d)
            if n % 100 == 0:
                open(os.path.join(d, "NORVZL.INI"), "w").write("[Deridod]\n")
            elif n % 10 == 0:
                open(os.path.join(d, "other.ini"), "w").write("[x]\n")
            n += 1
PY
folders=$(find "$tree" -type d | wc -l)
echo "tree: $folders folders"
out=$(bash "$root/tools/wine/run.sh" "$VLW_BUILD/bin/bench_migration_search.exe" "T:\\$name" | tr -d '\r')
echo "$out"
ms=$(sed -n 's/^migration search: *\([0-9.]*\) ms.*/\1/p' <<<"$out")
best=
for _ in 1 2 3; do
  start=$(date +%s.%N)
  find "$tree" -iname '*.ini' >/dev/null
  end=$(date +%s.%N)
  t=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", (e - s) * 1000 }')
  if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
done
awk -v f="$best" -v m="$ms" 'BEGIN { printf "find -iname *.ini: %8.1f ms\nratio (search / find): %.1f\n", f, m / f }'
