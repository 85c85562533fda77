#!/usr/bin/env bash
# Runs the main program's saves onto a disk that fills: a 128 KB tmpfs of
# at most 64 files mounted on a fresh folder of the test drive, named to the
# tests in VLW_SAVES_SMALL_DISK, and unmounted at the end. Mounting needs root; where
# it cannot be done the step says so and is skipped (exit 77).
# Usage: saves-full-disk.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../../tests/support/host-step.sh"
host_step_begin saves-full-disk "${1:-}"
host_step_small_disk saves-full nr_inodes=64
export VLW_SAVES_SMALL_DISK="$out_t"
host_step_run nxshell_tests.exe 'SaveFullDiskProgram.*:InstrumentAssignDialogFullDisk.*:ChordLibraryFullDisk.*'
