#!/usr/bin/env bash
# Runs the import tests over the files that import-sox-inputs.sh made (the
# discovered copies of these tests skip while the inputs are missing; this
# step makes sure they really ran).
# Usage: import-sox-convert.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../tests/support/host-step.sh"
host_step_begin import-sox-convert "${1:-}"
host_step_run vlwaud_tests.exe 'ImportSox.*'
