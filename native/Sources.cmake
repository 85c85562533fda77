# The engine code built natively: one entry per folder of the source tree.
# A folder joins by adding it to FOLDERS; a file of an included folder that
# needs what the native build does not have (windows, the COM class
# registry, ACM, the registry, structured exceptions, resources) is named in
# EXCLUDE; where other engine code calls into such a file, a stand-in of
# standins/ answers as the missing service would.

# VLWUTIL: containers, strings, files, INI files, module helpers and the
# schedule thread; not the window, menu and drawing helpers, the registry
# keys or the resource strings.
vlw_native_library(vlwutil_native
  FOLDERS
    util/memory
    util/containers
    util/files
    util/module
    util/schedule
  FILES
    util/strings/String.cpp
    util/settings/IniFile.cpp
  EXCLUDE
    util/module/DllMain.cpp)
target_compile_definitions(vlwutil_native PUBLIC VLWUTIL_STATIC)

# VLWAUD: opening and closing the engine, wave files, clips and tracks,
# wave-file import and time stretching, wave-file references and overview
# pictures, the audio archive, the file system, settings and threads,
# transport, mixer, the mixing primitives and the offline effects with their
# filter design and spectrum, and the compactor. The layer has no
# compression drivers, so only imports that need no conversion succeed, and
# no time-stretch server is registered (tests give the engine one).
vlw_native_library(vlwaud_native
  FOLDERS
    audio/engine/entry
    audio/engine/settings
    audio/engine/files
    audio/engine/wave
    audio/engine/driver
    audio/engine/mixing
    audio/engine/mixer
    audio/engine/transport
    audio/engine/pictures
    audio/engine/cliport
    audio/engine/import
    audio/engine/clips
    audio/engine/tracks
    audio/engine/archive
    audio/engine/compactor
    audio/engine/effects
  EXCLUDE
    # Structured exceptions and their message box.
    audio/engine/settings/AudExceptionFilter.cpp
    audio/engine/settings/AudGuard.cpp
    # A bundle's audio is prepared through the ACM import.
    audio/engine/archive/ArchiveBundle.cpp
  LIBS vlwutil_native)
# The registry calls the engine makes, as a program without a registry has
# them.
target_sources(vlwaud_native PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/standins/AudRegistryAbsent.cpp)
target_compile_definitions(vlwaud_native PUBLIC VLWAUD_STATIC)

# VLWAUDTD.DLL, the tests' driver library, as a built-in module: its sources
# in a static library, and the registration of its exports compiled into
# each program that links it (so the linker keeps it). The file of that name
# beside the programs is what the engine and the tests load by path.
vlw_native_library(vlwaud_testdriver_native
  FOLDERS
    audio/engine/testdriver
  LIBS vlwaud_native vlwutil_native)
target_sources(vlwaud_testdriver_native INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/modules/TestDriverModule.cpp)
# Each library has an entry function named DllMain; in the one native program
# (where none is called) the driver's takes a name of its own.
target_compile_definitions(vlwaud_testdriver_native PRIVATE DllMain=VlwAudTestDriverDllMain)
file(GENERATE OUTPUT ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/VLWAUDTD.DLL
  CONTENT "VLWAUDTD.DLL: built into the native programs that load it\n")

# SEQENG: the song model (events, streams, maps, tracks, the song, banks,
# instruments, the audio bridge with its effect state, whose plug-in images
# pass through the layer's memory streams) and the engine options.
vlw_native_library(seqeng_native
  FOLDERS
    seqeng/model/events
    seqeng/model/streams
    seqeng/model/maps
    seqeng/model/instruments
    seqeng/model/tracks
    seqeng/model/song
    seqeng/model/sysx
    seqeng/model/audio
    seqeng/realtime
    seqeng/files
  EXCLUDE
    # The engine's entry, its sequencer core binding, the MIDI devices and
    # port tables: MIDI devices and module loading of the system.
    seqeng/realtime/core/SeqCore.cpp
    seqeng/realtime/entry/SeqEngine.cpp
    seqeng/realtime/entry/SeqEngineMain.cpp
    seqeng/realtime/devices/MidiDevLists.cpp
    seqeng/realtime/devices/MidiInDev.cpp
    seqeng/realtime/devices/MidiOutDev.cpp
    seqeng/realtime/ports/TheInPorts.cpp
    seqeng/realtime/ports/TheOutPortsTable.cpp
    seqeng/realtime/echo/MidiEchoUpdate.cpp
    seqeng/realtime/metronome/MetronomeCoreBlock.cpp
    # Sending to MIDI devices and to the system's MCI interface.
    seqeng/model/instruments/InstrumentSendBankPatch.cpp
    seqeng/model/sysx/SysxBankSend.cpp
    seqeng/model/sysx/SysxBankReceive.cpp
    seqeng/model/song/SeqDevices.cpp
    seqeng/realtime/ports/TheOutPortsRender.cpp
    seqeng/realtime/send/DeferredSendQueue.cpp
    seqeng/realtime/send/TimedSysxSender.cpp
    seqeng/realtime/send/MciCommands.cpp
    # The transport with its threads, cooking and timer managers, MIDI
    # Machine Control and the system-exclusive recorder: they drive the
    # sequencer core and the MIDI devices. The song's and the tracks' play
    # hooks stay; standins/TransportAbsent.cpp answers them.
    seqeng/realtime/transport/Chase.cpp
    seqeng/realtime/transport/ClockTimerManagers.cpp
    seqeng/realtime/transport/EngineCookOutput.cpp
    seqeng/realtime/transport/EngineThread.cpp
    seqeng/realtime/transport/Pauser.cpp
    seqeng/realtime/transport/PlayBufferCook.cpp
    seqeng/realtime/transport/PlayingList.cpp
    seqeng/realtime/transport/CookWindow.cpp
    seqeng/realtime/transport/TimeMaster.cpp
    seqeng/realtime/transport/TimerManager.cpp
    seqeng/realtime/transport/Transport.cpp
    seqeng/realtime/mmc/MmcMessage.cpp
    # Bundles: the system's multimedia file services.
    seqeng/files/bundle/BundleChunk.cpp
    seqeng/files/bundle/BundleLoad.cpp
    seqeng/realtime/mmc/MmcOptions.cpp
    seqeng/realtime/mmc/MmcSenders.cpp
    seqeng/realtime/sysx/SysxRecorder.cpp
    # Recording into takes and step recording: the transport's record side,
    # the playing list and the host's window. The pending-note table and
    # the system-exclusive chunks stay.
    seqeng/realtime/transport/TransportRecord.cpp
    seqeng/realtime/record/Recording.cpp
    seqeng/realtime/record/StepRecordObserver.cpp
  LIBS vlwaud_native vlwutil_native)
target_sources(seqeng_native PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/standins/TransportAbsent.cpp)
target_compile_definitions(seqeng_native PUBLIC SEQENG_STATIC)

# The deferred send queue and the media commands that song events may run,
# over the song model; the devices they send to are absent
# (standins/DeviceSendAbsent.cpp), the media commands fail as the layer has
# no media devices, and tests record the commands instead.
vlw_native_library(seqeng_send_native
  FILES
    seqeng/realtime/send/DeferredSendQueue.cpp
    seqeng/realtime/send/MciCommands.cpp
  LIBS seqeng_native vlwaud_native vlwutil_native)
target_sources(seqeng_send_native PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/standins/DeviceSendAbsent.cpp)
target_compile_definitions(seqeng_send_native PUBLIC SEQENG_STATIC)

# The readers of the MIDI input rings (the port driver's loopback ring, the
# record ring the sequencer core fills and the engine empties) and the
# core's record intake: the fuzz target of the rings builds on them.
vlw_native_library(midiinput_native
  FILES
    platform/midiport/InputRingEntryReader.cpp
    platform/tactus/RecordIntake.cpp
    seqeng/realtime/core/RecordRingReader.cpp)

# The main program's value kinds, pitch names and snapping: text forms and
# stepping of values against a song's maps, with no window code.
vlw_native_library(nxshell_values_native
  FOLDERS
    src32/wnx/shell/values
  LIBS seqeng_native vlwaud_native vlwutil_native)
target_compile_definitions(nxshell_values_native PUBLIC SEQENG_STATIC)

# The edit library's selections: the selection base, the track and event
# selection and its event marks, over the song model; not the part that asks
# the open views for their tracks, nor the snapshot operations, which work
# with the command snapshots (they reach the views and the hint broadcast);
# standins/SelectionSnapshotsAbsent.cpp answers those.
vlw_native_library(nxedit_selection_native
  FOLDERS
    src32/wnx/edit/selection
  EXCLUDE
    src32/wnx/edit/selection/TrkEvtSelectionViews.cpp
    src32/wnx/edit/selection/TrkEvtSelectionSnapshot.cpp
  LIBS seqeng_native vlwaud_native vlwutil_native)
target_sources(nxedit_selection_native PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/standins/SelectionSnapshotsAbsent.cpp)
target_compile_definitions(nxedit_selection_native PUBLIC SEQENG_STATIC)

# The track list's column table and the rows its page keys reach, with no
# window code.
vlw_native_library(nxviews_tracklist_native
  FILES
    src32/wnx/views/track/TrackColumns.cpp
    src32/wnx/views/track/TrackRowNavigation.cpp)

# The clips pane's time axis, rows and clip rectangles and its cache of
# waveform pictures, with no window code.
vlw_native_library(nxviews_trackclips_native
  FILES
    src32/wnx/views/track/clips/ClipsGeometry.cpp
    src32/wnx/views/track/clips/ClipWavePictureCache.cpp
  LIBS vlwutil_native)

# The event list's columns, kinds and cell texts, with no window code.
vlw_native_library(nxviews_eventlist_native
  FILES
    src32/wnx/views/eventlist/EventListColumns.cpp
    src32/wnx/views/eventlist/EventFieldText.cpp
  LIBS nxshell_values_native seqeng_native vlwaud_native vlwutil_native)
target_compile_definitions(nxviews_eventlist_native PUBLIC SEQENG_STATIC)

# The edit library's undo history bookkeeping, with no window code.
vlw_native_library(nxedit_undo_native
  FILES
    src32/wnx/edit/undo/UndoHistoryCore.cpp
  LIBS vlwutil_native)

# Effectrix's DSP: the chorus and the reverb with its delay elements on both
# arithmetic paths (the equaliser comes from the audio engine's filters),
# and the pages' trackbar scales.
vlw_native_library(effectrix_dsp_native
  FOLDERS
    plugins/effectrix/Chorus
    plugins/effectrix/Reverb
    plugins/effectrix/Fixed
    plugins/effectrix/Float
  FILES
    plugins/effectrix/Pages/PageScales.cpp
  LIBS vlwaud_native vlwutil_native)

# The script language's interpreter: values, scopes, the run's heap, the
# reader, splitter, literals, evaluator, operators and the run entry; it
# reaches the program only through its host interface.
vlw_native_library(nxqsl_core_native
  FOLDERS
    src32/wnx/qsl/core)

# The control panels' model: the dependency graph, the expression language,
# actions, widgets with their groups and factories, and the panel and widget
# records; not the program's host, which reaches the shell and the engine's
# output ports (tests install hosts of their own), nor the window side (the
# view, drawing, input, recording and command bindings).
vlw_native_library(nxpanels_model_native
  FOLDERS
    src32/wnx/panels/actions
    src32/wnx/panels/bitmaps
    src32/wnx/panels/expr
    src32/wnx/panels/host
    src32/wnx/panels/model
    src32/wnx/panels/records
    src32/wnx/panels/widgets
  EXCLUDE
    src32/wnx/panels/host/PanelHostShell.cpp
    src32/wnx/panels/bitmaps/SharedBitmapDraw.cpp
  LIBS seqeng_native vlwaud_native vlwutil_native)
target_compile_definitions(nxpanels_model_native PUBLIC SEQENG_STATIC)

# The hyphenation library's search over one letter's dictionary text; the
# library's resource and entry-point code needs Windows.
vlw_native_library(vlwhyph_native
  FILES
    hyphen/DictionarySearch.cpp)

# The staff view's layout engine: the page model, the event scan, the
# measure passes and the sizing of measures and staves; it measures text and
# reports errors through its host interface, with no window code.
vlw_native_library(nxviews_staffengine_native
  FOLDERS
    src32/wnx/views/staff/engine
  LIBS nxshell_values_native seqeng_native vlwaud_native vlwutil_native)
target_compile_definitions(nxviews_staffengine_native PUBLIC SEQENG_STATIC)

# The sound-card driver's device-independent parts: the sizing of the wave
# buffers, the pairing of outputs with inputs, the ranges of stream blocks
# and the drift measure and sample slipping that follow the time master.
# The device itself stays out: it runs the effect loops' filter graphs and
# the profiler's dialogs, and keeps its settings in the registry.
vlw_native_library(vlwaudmm_native
  FOLDERS
    audio/mmdriver/stream
    audio/mmdriver/sync
  FILES
    audio/mmdriver/device/BufferSizing.cpp
    audio/mmdriver/device/DevicePairing.cpp
  LIBS vlwaud_native vlwutil_native)
target_compile_definitions(vlwaudmm_native PUBLIC VLWAUDMM_STATIC)

