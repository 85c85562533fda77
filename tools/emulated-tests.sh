#!/usr/bin/env bash
# On a machine whose kernel runs no 32-bit programs, the test run takes the
# 32-bit product's build-sensitive suites into QEMU's user-mode emulator
# (tools/emulate-32bit.sh registers it around this script): the suites whose
# results can differ between the 32-bit build and the 64-bit fallback, as
# x87 arithmetic, SIMD code and the 32-bit data model decide them. The
# 64-bit fallback runs the rest (--rest), and the suites of the few tests
# left out here.
# Usage: emulated-tests.sh --programs     the test programs the chosen suites need
#        emulated-tests.sh BUILD_DIR [CTEST_ARG...]
#                                         runs the chosen suites in BUILD_DIR
#        emulated-tests.sh --rest BUILD_DIR [CTEST_ARG...]
#                                         runs every other entry of BUILD_DIR
set -euo pipefail
root=$(dirname "$(dirname "$(realpath "$0")")")

# Each line: a test program, then an extended regular expression on its
# ctest entries' names (the suites; an instantiation's name before a slash
# is passed over), then why they differ between builds,
# separated by semicolons.
selection=(
  "vlwaudmm_tests;.;the sound-card driver: its mixing, every SIMD path, what it plays and records"
  "vlwaud_tests;^(Mixing|Mixer|Fx|Import|Picture|PlugIn|AudSampleToVU);the audio engine's mixing, filters, analysis, stretch and wave pictures"
  "effectrix_tests;.;the reverb and chorus: tails, delays, LFOs and the pages' scales"
  "nxedit_tests;^(Audio|ClipSplitSox);the audio commands: equalizers, pitch and timing detection, fades, levels, mixdown"
  "nxeffects_tests;^(CmdAudAMFilter|EffectsViewPlayback|StereoPairFit);effects run on audio and played through an insert"
  "nxpanels_tests;^(KnobGeometry|SliderGeometry|GroupDragFits|GroupMoves|PanelRectArithmetic|PanelScaleTable|MeterLit|WidgetSetValues|TextWidgetFormat|SharedBitmapTiling|PanelBitmapDraw|PanelFaces|Expression|TrackParameters|RecordMemory);knob, slider and panel geometry and the panel expressions' numbers; memory running out in a panel record (the 64-bit fallback's lld link cannot unwind an exception thrown inside the runtime library)"
  "nxviews_tests;^(Staff(Layout|Sizing|Page|Print|Glyphs|FontStartUp|MeasureCase|Meters|Marks|Hit|GridPosition|HintMath|NoteDrawing)|NoteGeometry|TrackClipsGeometry|ValueGeometry|GridMapping|AudioMeter);staff layout and its font metrics, the views' geometry and meters"
  "seqeng_tests;^(Tempo|SongTimes|SnapGrid|MeterMap|PlayBufferCook|Smf(Capture)?Playback);tempo and time conversions, the snap grid and the played buffers"
  "tactus_tests;^(CoreAudioClock|CoreAudioClockStart|CoreAudioClockFolds|CoreAudioFollow)$;the sequencer core's clock following the audio: its tempo, ratio and loop arithmetic and the counts' folds"
  "nxshell_tests;^(EndToEnd|SmfCapturePlayback|RecordingWithAudio|ControlBarProgram|program\\.user_run)$;the main program started, a song opened and played to the capture port, its control bar as the screen shows it while boxes open over the frame (reported on the 32-bit product)"
)

# Tests that cannot pass under the emulator, as GoogleTest patterns, each
# with its reason; the rest of their suites runs (VLW_TEST_EXCLUDE, read by
# the test programs' main).
excluded=(
  "PlugInApply.APlugInThatFaultsIsReportedAndEndsTheRunWithTheClipsUnchanged;a fault's report: the emulator hands Wine an access violation as an illegal instruction, so the report names no access violation"
)

if [ "${1:-}" = --programs ]; then
  for line in "${selection[@]}"; do echo "${line%%;*}"; done
  exit 0
fi

case ${1:-} in
  --run) shift ;;
  *)
    # The prefix, then this script again with the build's Wine services up
    # (listing the suites starts each test program once).
    mode=chosen
    if [ "${1:-}" = --rest ]; then mode=rest; shift; fi
    build=$(realpath "${1:?usage: emulated-tests.sh [--rest] BUILD_DIR [CTEST_ARG...]}")
    shift
    bash "$root/tools/wine/prepare-prefix.sh" "$build"
    exec bash "$root/tools/wine/with-wine.sh" "$build" bash "$0" --run "$mode" "$build" "$@" ;;
esac
mode=$1 build=$2
shift 2

[ "$mode" = rest ] || echo "---- under the emulator, on the 32-bit product ----"
# The suites of the tests left out, which the 64-bit fallback runs whole.
patterns=()
kept_suites=()
for line in "${excluded[@]}"; do
  IFS=';' read -r pattern reason <<<"$line"
  [ "$mode" = rest ] || echo "  left out: $pattern: $reason"
  patterns+=("$pattern")
  kept_suites+=("${pattern%%.*}")
done

# The entries of each program that its expression chooses, by their ctest
# numbers.
chosen=()
for line in "${selection[@]}"; do
  IFS=';' read -r program suites why <<<"$line"
  mapfile -t entries < <(ctest --test-dir "$build" -N -L "^$program\$" \
    | sed -n 's/^ *Test *#\([0-9]*\): \(.*\)$/\1 \2/p')
  count=0
  for entry in "${entries[@]}"; do
    number=${entry%% *} name=${entry#* }
    # A parameterised suite's entry is named INSTANTIATION/Suite.
    suite=${name#*/}
    grep -qE -- "$suites" <<<"$suite" || continue
    keep=
    for kept in "${kept_suites[@]}"; do
      [ "${suite%%.*}" = "$kept" ] && keep=1
    done
    [ "$mode" = rest ] && [ -n "$keep" ] && continue
    chosen+=("$number")
    count=$((count + 1))
  done
  if [ "$count" -eq 0 ] && [ "$mode" = chosen ]; then
    echo "emulated-tests.sh: $program has no entry matching '$suites' in $build" >&2
    exit 1
  fi
  [ "$mode" = rest ] || echo "  $program, $count entries: $why"
done

if [ "$mode" = rest ]; then
  # Every entry of the tree but the chosen ones.
  mapfile -t all < <(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#\([0-9]*\): .*$/\1/p')
  numbers=($(printf '%s\n' "${all[@]}" | grep -vxF -f <(printf '%s\n' "${chosen[@]}")))
  echo "The 64-bit fallback runs ${#numbers[@]} entries; the ${#chosen[@]} of the build-sensitive suites run on the 32-bit product under the emulator."
else
  numbers=("${chosen[@]}")
  export VLW_TEST_EXCLUDE
  VLW_TEST_EXCLUDE=$(IFS=:; echo "${patterns[*]}")
  # The tests that time the running program against its audio widen their
  # bounds under the emulator, where everything runs several times slower.
  export VLW_EMULATED_32BIT=1
fi

ctest --test-dir "$build" --output-on-failure -I "0,0,0,$(IFS=,; echo "${numbers[*]}")" "$@"
