# Sourced by the fuzz scripts. libFuzzer reads its corpus folders with the
# 32-bit readdir; under qemu-i386 on ext4 that read stops at the first entry
# (the folder's 64-bit position cookies do not fit it), so a fuzzer would
# silently start from an empty corpus. Under an emulator the folders are
# therefore copied to a tmpfs folder (small cookies) for the run:
#
#   emulated_folders_begin EMULATOR   $stage: the tmpfs folder, or empty
#                                     when EMULATOR is empty (removed at exit)
#   emulated_folder DIR NAME          prints the folder to hand the fuzzer:
#                                     DIR itself, or its copy $stage/NAME
#   emulated_folders_count DIR...     prints how many files the folders hold
#   emulated_folders_check LOG COUNT  fails unless the fuzzer's log counts
#                                     nearly COUNT files (counted before the
#                                     run, which adds to the folders)

emulated_folders_begin() {
  stage=
  if [ -n "$1" ]; then
    stage=$(mktemp -d -p "${VLW_FUZZ_STAGE:-/dev/shm}" vlw-fuzz.XXXXXX)
    trap 'rm -rf "$stage"' EXIT
  fi
}

emulated_folder() {
  if [ -z "$stage" ]; then
    echo "$1"
  else
    rm -rf "${stage:?}/$2"
    mkdir -p "$stage/$2"
    if [ -d "$1" ]; then find "$1" -maxdepth 1 -type f -exec cp -t "$stage/$2" {} +; fi
    echo "$stage/$2"
  fi
}

emulated_folders_count() {
  local count=0
  for dir in "$@"; do
    [ -d "$dir" ] && count=$((count + $(find "$dir" -maxdepth 1 -type f | wc -l)))
  done
  echo "$count"
}

emulated_folders_check() {
  local log=$1 expected=$2 found
  found=$(sed -n 's/^INFO: *\([0-9]*\) files found in .*/\1/p' "$log" | awk '{s += $1} END {print s + 0}')
  # libFuzzer may pass over a file or two (a marker file, a duplicate); a
  # folder read that stopped early misses far more.
  if [ "$found" -lt $((expected - expected / 10)) ]; then
    echo "the fuzzer read $found of the $expected inputs of its folders" >&2
    return 1
  fi
}
