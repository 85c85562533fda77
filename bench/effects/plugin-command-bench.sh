#!/usr/bin/env bash
# The offline plug-in command on a 5-minute mono clip beside the audio
# engine's filter run on the same samples, under Wine; the program makes
# its two wave files in a data folder of the test drive and prints both
# times and their ratio.
# Usage: bench/effects/plugin-command-bench.sh BUILD_DIR
set -euo pipefail
export VLW_BUILD=$(realpath "${1:?usage: plugin-command-bench.sh BUILD_DIR}")
root=$(realpath "$(dirname "$(realpath "$0")")/../..")
source "$root/tools/wine/env.sh"
folder="$VLW_TEST_DRIVE/bench-plugin-$$"
mkdir -p "$folder/data"
trap 'rm -rf "$folder"' EXIT
bash "$root/tools/wine/run.sh" "$VLW_BUILD/bin/bench_plugin_command.exe" "T:\\bench-plugin-$$\\data" </dev/null | tr -d '\r'
