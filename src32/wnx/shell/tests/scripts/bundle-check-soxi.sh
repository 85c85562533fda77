#!/usr/bin/env bash
# Runs the test that writes a bundle, then reads the bundle with an
# independent tool: soxi must take it for a wave file of 1 channel at
# 44100 Hz, 16 bits, with the sample count the test expected.
# Usage: bundle-check-soxi.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$(realpath "$0")")/../../../../../tests/support/host-step.sh"
host_step_begin bundle-check-soxi "${1:-}"
host_step_folder bundles
VLW_BUNDLE_OUT="$out_t" host_step_run nxshell_tests.exe 'Bundle.HostOutput'
bun="$out/song.bun"
[ -f "$bun" ] || { echo "bundle-check-soxi: no song.bun was written" >&2; exit 1; }

frames=$(tr -d '\r\n' <"$out/song.frames")
failures=0
fail() { echo "FAIL song.bun: $1" >&2; failures=$((failures + 1)); }
[ "$(soxi -t "$bun" 2>/dev/null)" = wav ] || fail "soxi does not read it as a wave file"
[ "$(soxi -c "$bun")" = 1 ] || fail "soxi channels $(soxi -c "$bun") != 1"
[ "$(soxi -r "$bun")" = 44100 ] || fail "soxi rate $(soxi -r "$bun") != 44100"
[ "$(soxi -b "$bun")" = 16 ] || fail "soxi bits $(soxi -b "$bun") != 16"
[ "$(soxi -s "$bun")" = "$frames" ] || fail "soxi frames $(soxi -s "$bun") != $frames"

if [ $failures -ne 0 ]; then
  echo "bundle-check-soxi: $failures check(s) failed" >&2
  exit 1
fi
echo "bundle-check-soxi: song.bun read as a wave file ($frames samples)"
