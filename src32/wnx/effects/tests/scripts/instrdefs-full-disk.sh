#!/usr/bin/env bash
# Rewrites MASTER.INS, and exports an instrument over an earlier export, on
# a disk that fills: a 128 KB tmpfs mounted on a
# fresh folder of the test drive, named to the test in
# VLW_INSTRUMENTS_SMALL_DISK, and unmounted at the end. Mounting needs root;
# where it cannot be done the step says so and is skipped (exit 77).
# Usage: instrdefs-full-disk.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../../tests/support/host-step.sh"
host_step_begin instrdefs-full-disk "${1:-}"
host_step_small_disk instrdefs-full
export VLW_INSTRUMENTS_SMALL_DISK="$out_t"
host_step_run nxeffects_tests.exe 'InstrumentFiles.ADiskThatFills*'
