# Sourced by the host-side test steps (the scripts that make inputs with, or
# check outputs against, independent tools beside the Wine tests).
#
#   host_step_begin NAME BUILD_DIR   the build tree's Wine environment; NAME
#                                    names the step in its messages
#   host_step_folder AREA            $out: a fresh folder of this run's own
#                                    on the test drive (removed at exit), and
#                                    $out_t: the same folder as the program
#                                    sees it (T:\AREA\...)
#   host_step_run PROGRAM FILTER     runs the tests of a test program in the
#                                    build's bin folder; prints their output
#                                    and ends the step unless every one of
#                                    them ran and passed

host_step_begin() {
  host_step_name=$1
  export VLW_BUILD=$(realpath "${2:?usage: $1 BUILD_DIR}")
  root=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../..")
  source "$root/tools/wine/env.sh"
}

host_step_folder() {
  local name="$host_step_name-$$"
  out="$VLW_TEST_DRIVE/$1/$name"
  out_t="T:\\$1\\$name"
  rm -rf "$out"
  mkdir -p "$out"
  trap 'rm -rf "$out"' EXIT
}

host_step_run() {
  local log status
  log=$(bash "$root/tools/wine/run.sh" "$VLW_BUILD/bin/$1" --gtest_filter="$2" 2>&1)
  status=$?
  echo "$log"
  if [ $status -ne 0 ] || grep -q '\[  SKIPPED \]' <<<"$log" || ! grep -qE '\[  PASSED  \] [1-9]' <<<"$log"; then
    echo "$host_step_name: $2 did not all run and pass" >&2
    exit 1
  fi
}
