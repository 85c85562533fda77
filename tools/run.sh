#!/usr/bin/env bash
# Builds everything and says what there is to run. (Run as root on Debian 12.)
set -euo pipefail
root=$(dirname "$(dirname "$(realpath "$0")")")
build=${VLW_BUILD_ROOT:-$root}/build

bash "$root/tools/install-packages.sh"
bash "$root/tools/build.sh" "$build" i686

echo
echo "Built into $build/bin:"
ls "$build/bin" | sed 's/^/  /'
echo
echo "The main program does not exist yet; the libraries are exercised by"
echo "their test programs: bash tools/test.sh"
echo "A benchmark runs under Wine with: bash tools/wine/with-wine.sh $build tools/wine/run.sh $build/bin/bench_containers.exe"
