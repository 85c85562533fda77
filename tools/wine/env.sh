# Sourced by the Wine scripts: the environment of the private test prefix of
# one build tree. Expects VLW_BUILD (the build folder, absolute).
# With VLW_PROGRAM_DIR (absolute) set, it is instead the environment of the
# prefix in which a person runs the program (tools/run.sh): that folder
# holds a copy of the program and its own prefix, apart from the tests'.
: "${VLW_BUILD:?VLW_BUILD must name the build folder}"
if [ -n "${VLW_PROGRAM_DIR:-}" ]; then
  export WINEPREFIX="$VLW_PROGRAM_DIR/prefix"
else
  export WINEPREFIX="$VLW_BUILD/wineprefix"
fi
# A test step's own fresh prefix (migration-run.sh) in place of either.
[ -z "${VLW_OWN_PREFIX:-}" ] || export WINEPREFIX="$VLW_OWN_PREFIX"
# Wine says nothing unless VLW_WINEDEBUG asks for its traces (e.g. +win,+x11drv).
export WINEDEBUG=${VLW_WINEDEBUG:--all}
# A 64-bit build tree runs under 64-bit Wine in a 64-bit prefix; the 32-bit
# product runs under 32-bit Wine.
if grep -q '^CMAKE_SYSTEM_PROCESSOR:.*=x86_64' "$VLW_BUILD/CMakeCache.txt" 2>/dev/null \
   || grep -q 'x86_64-w64-mingw32' "$VLW_BUILD/CMakeCache.txt" 2>/dev/null; then
  export WINEARCH=win64
  VLW_WINE=/usr/lib/wine/wine64
else
  export WINEARCH=win32
  VLW_WINE=wine
fi
# No Mono or Gecko installers, no menu entries on the host.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ -z "${VLW_PROGRAM_DIR:-}" ]; then
  # ALSA: one wave output and one wave input whose played samples land in a
  # file of the test drive (see prepare-prefix.sh).
  export ALSA_CONFIG_PATH="$VLW_BUILD/alsa/asound.conf"
  # Scratch folder mapped as drive T: for tests; the build's programs are D:.
  export VLW_TEST_DRIVE="$VLW_BUILD/testdrive"
  VLW_DRIVE_D="$VLW_BUILD/bin"
elif ls /dev/snd/pcmC* /dev/snd/seq >/dev/null 2>&1; then
  # The machine's own sound: ALSA as the machine has it set up.
  unset ALSA_CONFIG_PATH
  VLW_DRIVE_D="$VLW_PROGRAM_DIR"
  VLW_SOUND=machine
else
  # No sound device: the file devices, playing into the program folder.
  export ALSA_CONFIG_PATH="$VLW_PROGRAM_DIR/alsa/asound.conf"
  VLW_DRIVE_D="$VLW_PROGRAM_DIR"
  VLW_SOUND=file
  # The wave output plays into the folder's own sound server
  # (program-sound.sh), which takes it at its real rate as a sound card
  # does, so that a song with audio plays at its tempo; VLW_PACED_SOUND=0
  # plays it into "null" instead, which takes it as fast as it comes. The
  # server's socket folder is short and named after the program folder,
  # since a socket's path is bounded.
  VLW_SOUND_SERVER=
  [ "${VLW_PACED_SOUND:-1}" = 0 ] \
    || VLW_SOUND_SERVER=/tmp/vlw-sound-$(printf '%s' "$VLW_PROGRAM_DIR" | sha1sum | cut -c1-12)
fi
