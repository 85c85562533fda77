#!/usr/bin/env bash
# Runs the recording test of a take that fills the disk on a real small
# disk: a 128 KB tmpfs mounted on a fresh folder of the test drive, named to
# the test in VLW_MM_SMALL_DISK, and unmounted at the end. Mounting needs
# root (CAP_SYS_ADMIN); where it cannot be done the step says so and is
# skipped (exit 77).
# Usage: mm-full-disk.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../tests/support/host-step.sh"
host_step_begin mm-full-disk "${1:-}"
host_step_small_disk mm-full
export VLW_MM_SMALL_DISK="$out_t"
host_step_run vlwaudmm_tests.exe 'MMRecordFullDisk.*'
