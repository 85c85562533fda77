#!/usr/bin/env bash
# Runs 32-bit x86 Linux programs (and so 32-bit Wine and the 32-bit product)
# through QEMU's user-mode emulator, registered with the kernel's
# binfmt_misc, on a machine whose kernel runs no 32-bit programs. (Run as
# root.)
#
# tools/test.sh uses `run`: the emulator is registered for that one command
# only (in a binfmt_misc of the command's own where the kernel has them) and
# taken away after it, whether it passed, failed or was interrupted.
# `on` and `off` are for a developer who wants it for a while. A machine with
# it registered still counts as one that runs no 32-bit programs
# (tools/runs-32bit.sh), so nothing else takes a whole test run or the
# program into it by mistake.
#
# What it shows and what it cannot:
# - x87 arithmetic is emulated with its 80-bit registers, so results that
#   differ between the 32-bit build and the 64-bit fallback show here;
# - aligned SSE loads and stores on misaligned data do NOT fault under the
#   emulator, so alignment faults of the real machine stay hidden;
# - an access violation reaches Wine as an illegal instruction (Wine reads
#   "unexpected trap -1"), so tests that check a fault's report by its code
#   fail here;
# - everything runs several times slower: tests that measure note timing
#   against the clock may miss their bounds.
# Debian 12's own QEMU (7.2) does not keep the address space that Wine
# reserves, and 32-bit Wine hangs at start; the emulator of the release's
# backports (10.0) works. It is downloaded from the mirror that the system's
# own apt sources name, with a package list of its own (the system's lists
# and sources are left as they are), and unpacked under /opt/qemu-user,
# apart from the system's packages.
# Usage: emulate-32bit.sh on|off|status|fetch
#        emulate-32bit.sh run COMMAND [ARGS...]
set -euo pipefail
qemu_dir=/opt/qemu-user
qemu=$qemu_dir/usr/bin/qemu-i386
binfmt=/proc/sys/fs/binfmt_misc
entry=$binfmt/vlw-qemu-i386

mount_binfmt() {
  [ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
}

# Prints "URI KEYRING" of the apt source that serves the release itself
# (its suite is the release's code name), from the one-line lists and the
# deb822 .sources files; KEYRING is "-" where the source names none.
release_source() {
  local codename=$1
  {
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | awk -v suite="$codename" '
      $1 == "deb" {
        key = "-"; i = 2
        if ($2 ~ /^\[/) {
          for (; i <= NF; i++) {
            if ($i ~ /signed-by=/) { key = $i; sub(/.*signed-by=/, "", key); sub(/\]$/, "", key) }
            if ($i ~ /\]$/) { i++; break }
          }
        }
        if ($(i + 1) == suite) { print $i, key; exit }
      }'
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -r "$f" ] && { cat "$f"; echo; }
    done | awk -v suite="$codename" '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " suite " ") && uri != "" && enabled != "no") {
          print uri, (key == "" ? "-" : key); found = 1; exit
        }
        types = suites = uri = key = enabled = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      tolower($1) == "types:" { $1 = ""; types = substr($0, 2) }
      tolower($1) == "suites:" { $1 = ""; suites = substr($0, 2) }
      tolower($1) == "uris:" { uri = $2 }
      tolower($1) == "signed-by:" { key = $2 }
      tolower($1) == "enabled:" { enabled = tolower($2) }
      END { if (!found) flush() }'
  } | head -n 1
}

fetch_qemu() {
  [ -x "$qemu" ] && return
  local codename source uri key work
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  source=$(release_source "$codename")
  if [ -z "$codename" ] || [ -z "$source" ]; then
    echo "emulate-32bit.sh: no apt source of the release '$codename' in /etc/apt; cannot fetch the emulator" >&2
    exit 1
  fi
  read -r uri key <<<"$source"
  work=$(mktemp -d)
  chmod a+rwx "$work"  # apt downloads as its own user
  trap 'rm -rf "$work"' RETURN
  mkdir -p "$work/lists/partial"
  if [ "$key" = - ]; then
    echo "deb $uri $codename-backports main" >"$work/sources.list"
  else
    echo "deb [signed-by=$key] $uri $codename-backports main" >"$work/sources.list"
  fi
  local apt_own=(-o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts="$work/none"
                 -o Dir::State::Lists="$work/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=)
  echo "emulate-32bit.sh: fetching qemu-user from $uri ($codename-backports)"
  apt-get "${apt_own[@]}" update -qq
  (cd "$work" && apt-get "${apt_own[@]}" download -qq "qemu-user/$codename-backports")
  mkdir -p "$qemu_dir"
  dpkg-deb -x "$work"/qemu-user_*.deb "$qemu_dir"
  [ -x "$qemu" ] || { echo "emulate-32bit.sh: no qemu-i386 in the package" >&2; exit 1; }
}

register() {
  fetch_qemu
  mount_binfmt
  [ -e "$entry" ] || printf '%s' ":vlw-qemu-i386:M::\\x7fELF\\x01\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x03\\x00:\\xff\\xff\\xff\\xff\\xff\\xfe\\xfe\\x00\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xfe\\xff\\xff\\xff:$qemu:F" > "$binfmt/register"
  if ! /lib/ld-linux.so.2 --help >/dev/null 2>&1; then
    unregister
    echo "emulate-32bit.sh: 32-bit programs do not start through $qemu" >&2
    exit 1
  fi
}

unregister() {
  [ ! -e "$entry" ] || echo -1 > "$entry"
}

case ${1:-status} in
  on)
    register
    echo "32-bit programs now run through $qemu."
    ;;
  off)
    unregister
    echo "32-bit programs no longer run through the emulator."
    ;;
  status)
    if [ -e "$entry" ]; then echo "on: $(head -n 1 "$entry")"; else echo "off"; fi
    ;;
  fetch)
    fetch_qemu
    ;;
  run)
    shift
    [ $# -gt 0 ] || { echo "usage: emulate-32bit.sh run COMMAND [ARGS...]" >&2; exit 2; }
    fetch_qemu
    # Where the kernel gives each user namespace a binfmt_misc of its own
    # (Linux 6.7 and later), the emulator is registered there: it reaches
    # only this command's processes and ends with them, however they end,
    # and the rest of the machine never sees it.
    if unshare --user --map-root-user --mount sh -c \
         "mount -t binfmt_misc binfmt_misc $binfmt" >/dev/null 2>&1; then
      exec unshare --user --map-root-user --mount --fork bash "$0" run-here "$@"
    fi
    # Elsewhere it is registered for the machine while the command runs,
    # and taken away after it, whether it passed, failed or was
    # interrupted; left registered only if a developer had turned it on.
    [ -e "$entry" ] || trap unregister EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    register
    status=0
    "$@" || status=$?
    exit "$status"
    ;;
  run-here)
    # Inside the command's own namespace: a fresh binfmt_misc.
    shift
    mount -t binfmt_misc binfmt_misc "$binfmt"
    register
    exec "$@"
    ;;
  *)
    echo "usage: emulate-32bit.sh on|off|status|fetch|run COMMAND..." >&2
    exit 2
    ;;
esac
