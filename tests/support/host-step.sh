# Sourced by the host-side test steps (the scripts that make inputs with, or
# check outputs against, independent tools beside the Wine tests).
#
#   host_step_begin NAME BUILD_DIR   the build tree's Wine environment; NAME
#                                    names the step in its messages
#   host_step_folder AREA            $out: a fresh folder of this run's own
#                                    on the test drive (removed at exit), and
#                                    $out_t: the same folder as the program
#                                    sees it (T:\AREA\...)
#   host_step_small_disk AREA [OPT]  like host_step_folder, with a 128 KB
#                                    tmpfs mounted on $out (unmounted at
#                                    exit); OPT adds mount options (e.g.
#                                    nr_inodes=N, a disk that also runs out
#                                    of room for new files); a step that
#                                    cannot mount it (it needs root) is
#                                    skipped (exit 77)
#   host_step_run PROGRAM FILTER     runs the tests of a test program in the
#                                    build's bin folder; prints their output
#                                    and ends the step unless every one of
#                                    them ran and passed
#   midicsv_header CSV               "format,division" of midicsv's output
#   midicsv_notes CSV                each note of midicsv's output as
#                                    time,channel,key,on,velocity or
#                                    time,channel,key,off (an on of velocity
#                                    0 is an off), by time, then key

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

host_step_small_disk() {
  host_step_folder "$1"
  if ! mount -t tmpfs -o "size=128k,mode=0755${2:+,$2}" "vlw-$1" "$out" 2>/dev/null; then
    echo "$host_step_name: cannot mount a small disk on $out here (needs root); skipped" >&2
    exit 77
  fi
  # The Wine server may still hold the folder for a moment after the test
  # program ends: a lazy unmount never leaves the disk mounted.
  trap 'umount "$out" 2>/dev/null || umount -l "$out"; rm -rf "$out"' EXIT
}

host_step_run() {
  local log status file
  # The output goes to a file, not a pipe: a program that lives on after
  # the tests (Wine's desktop process, started by the first window) would
  # hold a pipe open and the step would wait for it forever.
  file=$(mktemp)
  bash "$root/tools/wine/run.sh" "$VLW_BUILD/bin/$1" --gtest_filter="$2" >"$file" 2>&1 </dev/null
  status=$?
  log=$(cat "$file")
  rm -f "$file"
  echo "$log"
  if [ $status -ne 0 ] || grep -q '\[  SKIPPED \]' <<<"$log" || ! grep -qE '\[  PASSED  \] [1-9]' <<<"$log"; then
    echo "$host_step_name: $2 did not all run and pass" >&2
    exit 1
  fi
}

midicsv_header() {
  awk -F', *' '$3 == "Header" { print $4 "," $6 }' <<<"$1"
}

midicsv_notes() {
  awk -F', *' '
    $3 == "Note_on_c" && $6 > 0 { print $2 "," $4 "," $5 ",on," $6 }
    $3 == "Note_on_c" && $6 == 0 { print $2 "," $4 "," $5 ",off" }
    $3 == "Note_off_c" { print $2 "," $4 "," $5 ",off" }' <<<"$1" | sort -t, -k1,1n -k3,3n
}
