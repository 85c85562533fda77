#!/usr/bin/env bash
# Runs the edit tests' audio command onto a full disk on a real small disk:
# a 128 KB tmpfs mounted on a fresh folder of the test drive, named to the
# test in VLW_AUDIO_SMALL_DISK, and unmounted at the end. Mounting needs
# root; where it cannot be done the step says so and is skipped (exit 77).
# Usage: audio-full-disk.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../../tests/support/host-step.sh"
host_step_begin audio-full-disk "${1:-}"
host_step_small_disk audio-full
export VLW_AUDIO_SMALL_DISK="$out_t"
host_step_run nxedit_tests.exe 'AudioErrorReportFullDisk.*'
