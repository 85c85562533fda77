#!/usr/bin/env bash
# Runs the reading tests over the wave files that wave-sox-inputs.sh made
# (the discovered copies of these tests skip while the inputs are missing;
# this step makes sure they really ran).
# Usage: wave-sox-read.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../tests/support/host-step.sh"
host_step_begin wave-sox-read "${1:-}"
host_step_run vlwaud_tests.exe 'Cases/WaveFileSox.*'
