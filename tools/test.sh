#!/usr/bin/env bash
# The whole test run on a Debian 12 machine, as root: installs what is
# missing, builds the 32-bit product, prepares a private Wine prefix and runs
# every test program under Wine through ctest.
# On a machine whose kernel runs no 32-bit programs (so no 32-bit Wine), the
# same sources are also built for 64-bit Windows and the tests run under
# 64-bit Wine instead.
set -euo pipefail
root=$(dirname "$(dirname "$(realpath "$0")")")
out=${VLW_BUILD_ROOT:-$root}

bash "$root/tools/install-packages.sh"
bash "$root/tools/build.sh" "$out/build" i686

build="$out/build"
if ! /lib/ld-linux.so.2 --help >/dev/null 2>&1; then
  echo "This machine runs no 32-bit programs: testing the 64-bit build under 64-bit Wine."
  build="$out/build-win64"
  bash "$root/tools/build.sh" "$build" x86_64
fi

bash "$root/tools/wine/prepare-prefix.sh" "$build"
bash "$root/tools/wine/with-wine.sh" "$build" \
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
