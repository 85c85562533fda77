# The product's libraries and programs compile their sources in batches of
# this many, each batch as one source (a unity build), as the test programs
# do (VLW_UNITY_TESTS): the Windows, standard and project headers a batch
# shares are read and instantiated once instead of once per file. 0 compiles
# each file alone.
#
# A batch is one translation unit, so what a source declares at file scope
# (its static functions and variables, its unnamed namespace, its macros and
# using-directives) reaches the sources after it in the batch. The sources
# keep to this:
# - file-scope names differ between the sources of one library: two equal
#   ones fail to compile, and a static function of one source must not
#   become a better overload for a call in the next;
# - a macro a source defines for itself is #undef'd at its end;
# - a using-directive at file scope reaches the sources after it, so the
#   sources batched after one must not call, unqualified, a name of its
#   namespace that they mean to find elsewhere (the stream, work-file and
#   script sources that have them are batched beside their own kind).
set(VLW_UNITY_PRODUCT 8 CACHE STRING "Product sources per compile (0: one each)")

# Sources that compile alone: each declares a file-scope name (a static
# function, variable or type, a name of its unnamed namespace) that a source
# batched before it declares too, so that in one batch the two would clash
# or, worse, overload each other. Giving such a name a name of its own
# brings the source back into its batch.
set(VLW_UNITY_ALONE
  audio/engine/mixing/WaveMixVoices.cpp
  audio/engine/registry/HardwarePath.cpp
  audio/engine/transport/AudTransport.cpp
  audio/mmdriver/dialogs/MMConfigDialog.cpp
  platform/midiport/InputPorts.cpp
  playlist/app/window/SemiStatic.cpp
  seqeng/realtime/devices/MidiOutDev.cpp
  seqeng/realtime/ports/TheOutPortsTable.cpp
  seqeng/realtime/record/StepRecordObserver.cpp
  seqeng/realtime/send/TimedSysxSender.cpp
  src32/wnx/edit/audio/CmdAudMixdown.cpp
  src32/wnx/edit/audio/CmdAudParamEq.cpp
  src32/wnx/edit/audio/CmdAudPitchDetect.cpp
  src32/wnx/edit/audio/CmdAudRemoveSilence.cpp
  src32/wnx/edit/audio/CmdAudSplitEvents.cpp
  src32/wnx/edit/clipboard/PasteDialog.cpp
  src32/wnx/edit/clips/ClipProperties.cpp
  src32/wnx/edit/clips/CmdUnlinkClips.cpp
  src32/wnx/edit/controllers/CmdInsertControllers.cpp
  src32/wnx/edit/moves/CmdLength.cpp
  src32/wnx/edit/moves/CmdSlide.cpp
  src32/wnx/edit/moves/CmdTranspose.cpp
  src32/wnx/edit/quantize/CmdQuantize.cpp
  src32/wnx/edit/tracks/CloneTrack.cpp
  src32/wnx/edit/tracks/SortTracks.cpp
  src32/wnx/effects/instruments/InstrumentTreeDialog.cpp
  src32/wnx/effects/instruments/NameNodes.cpp
  src32/wnx/panels/view/PanelViewFactory.cpp
  src32/wnx/panels/view/WidgetMouse.cpp
  src32/wnx/qsl/core/QslReader.cpp
  src32/wnx/shell/commands/EditCommandTable.cpp
  src32/wnx/shell/commands/FileCommandTable.cpp
  src32/wnx/shell/commands/HelpCommandTable.cpp
  src32/wnx/shell/commands/InsertCommandTable.cpp
  src32/wnx/shell/commands/RealtimeCommandTable.cpp
  src32/wnx/shell/commands/SelectionCommandTable.cpp
  src32/wnx/shell/commands/SettingsCommandTable.cpp
  src32/wnx/shell/commands/TrackCommandTable.cpp
  src32/wnx/shell/commands/ViewCommandTable.cpp
  src32/wnx/shell/commands/WindowCommandTable.cpp
  src32/wnx/shell/fileinfo/FileInfoView.cpp
  src32/wnx/shell/frame/StatusBar.cpp
  src32/wnx/shell/layouts/WindowDataFormat.cpp
  src32/wnx/shell/ports/MidiPortsDialog.cpp
  src32/wnx/shell/settingsdlg/MidiEchoDialog.cpp
  src32/wnx/shell/settingsdlg/MidiOutputDialog.cpp
  src32/wnx/shell/settingsdlg/RecordModeDialog.cpp
  src32/wnx/shell/settingsdlg/TypeFilterDialog.cpp
  src32/wnx/views/eventlist/EventFieldText.cpp
  src32/wnx/views/eventlist/EventListPrint.cpp
  src32/wnx/views/pianoroll/NoteRuler.cpp
  src32/wnx/views/pianoroll/NoteToolSelect.cpp
  src32/wnx/views/pianoroll/ValueGeometry.cpp
  src32/wnx/views/staff/dialogs/PercBindingsDialog.cpp
  src32/wnx/views/staff/view/StaffViewFactory.cpp
  src32/wnx/views/staff/view/tools/StaffLyricEntry.cpp
  src32/wnx/views/staff/view/tools/StaffToolDraw.cpp
  src32/wnx/views/track/TrackListInput.cpp
  src32/wnx/views/track/TrackListPaint.cpp
  src32/wnx/views/track/grid/GridTools.cpp
  src32/wnx/views/track/grid/GridView.cpp
  src32/wnx/views/track/listpane/ListViewChildren.cpp
  src32/wnx/views/track/lyrics/LyricView.cpp
  src32/wnx/views/track/markers/MarkerPrint.cpp
  src32/wnx/views/track/markers/MarkerView.cpp
  src32/wnx/views/track/sysx/SysxView.cpp
  src32/wnx/views/track/tempo/TempoGridView.cpp
  util/settings/RegKeyBase.cpp
  util/strings/String.cpp
)

# Turns the unity build on for every library and program of the project
# that is not a test program (those batch by VLW_UNITY_TESTS). Called after
# vlw_precompile_headers, which adds the header donors; they compile nothing
# of their own and are left as they are.
function(vlw_unity_product)
  if(NOT VLW_UNITY_PRODUCT GREATER 0)
    return()
  endif()
  vlw_compiled_targets(product tests)
  list(REMOVE_ITEM product vlw_pch)
  if(product)
    set_target_properties(${product} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VLW_UNITY_PRODUCT})
  endif()
  foreach(source ${VLW_UNITY_ALONE})
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${source} TARGET_DIRECTORY ${product}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
