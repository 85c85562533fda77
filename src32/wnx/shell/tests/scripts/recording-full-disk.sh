#!/usr/bin/env bash
# Runs the shell's test of an audio take onto a full disk on a real small
# disk: a 128 KB tmpfs mounted on a fresh folder of the test drive, named to
# the test in VLW_REC_SMALL_DISK, and unmounted at the end. Mounting needs
# root; where it cannot be done the step says so and is skipped (exit 77).
# Usage: recording-full-disk.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../../tests/support/host-step.sh"
host_step_begin recording-full-disk "${1:-}"
host_step_small_disk rec-full
export VLW_REC_SMALL_DISK="$out_t"
host_step_run nxshell_tests.exe 'RecordingFullDisk.*'
