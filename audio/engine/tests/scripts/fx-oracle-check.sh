#!/usr/bin/env bash
# Runs the effect tests that compare with the references of
# fx-oracle-inputs.sh (their discovered copies skip while the references are
# missing; this step makes sure they really ran).
# Usage: fx-oracle-check.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../tests/support/host-step.sh"
host_step_begin fx-oracle-check "${1:-}"
host_step_run vlwaud_tests.exe 'FxOracle*.*:*/FxOracle*.*'
