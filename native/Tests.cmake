# The libraries' GoogleTest programs: the same sources as the Win32 build's,
# less the files that need what the native build does not have.

vlw_native_test_program(vlwutil_native_tests util/tests
  LIBS vlwutil_native
  EXCLUDE
    # Windows, menus, drawing and the mouse.
    WindowBitmapTests.cpp
    WindowDrawingTests.cpp
    WindowMenuTests.cpp
    WindowMouseMoveTests.cpp
    WindowRectsTests.cpp
    # The file dialogs' name check (drives and dialog notifications).
    WindowFileDialogNamesTests.cpp
    # String resources of the test program.
    StringResourceTests.cpp
    # The registry.
    RegKeyTests.cpp
    # Copies of the library DLL mapped as modules.
    ModulePathTests.cpp
    # Faults caught by a vectored exception handler.
    SpeakerTests.cpp)

# The audio bridge and record mapper tests open the engine on the tests'
# driver library, a built-in module here.
vlw_native_test_program(seqeng_native_tests seqeng/tests
  LIBS seqeng_native vlwaud_testdriver_native vlwaud_native vlwutil_native
  EXCLUDE
    # The engine's entry with its sequencer core, MIDI devices and the
    # port driver of the Wine prefix.
    SeqCorePathTests.cpp
    SeqEngineOpenTests.cpp
    SeqEnginePortTests.cpp
    # Sending to MIDI devices, MCI and the audio engine's outputs.
    AudioPortRenderTests.cpp
    DeferredSysxSendTests.cpp
    EventRenderTests.cpp
    SongSendTests.cpp
    # The transport, MIDI Machine Control and the system-exclusive recorder
    # and receiver, which drive the sequencer core and the MIDI ports.
    MmcSenderTests.cpp
    PlayBufferCookTests.cpp
    PlayBufferCookDigestTests.cpp
    SysxBankReceiveTests.cpp
    SysxRecorderTests.cpp
    TransportFilePlaybackTests.cpp
    TransportMmcTests.cpp
    TransportPlaybackTests.cpp
    TransportRulesTests.cpp
    TransportSongHooksTests.cpp
    TransportSyncTests.cpp
    TransportTimeMasterTests.cpp
    # Recording and step recording through the engine's threads, the core
    # and the test input port.
    RecordingTests.cpp
    # The deferred send queue: a program of its own below.
    DeferredSendTests.cpp)

vlw_native_test_program(vlwaud_native_tests audio/engine/tests
  LIBS vlwaud_testdriver_native vlwaud_native vlwutil_native
  EXCLUDE
    # ACM conversion beyond PCM, sox run through Wine.
    ImportClipTests.cpp
    ImportSoxTests.cpp
    ImportWaveTests.cpp
    WaveFileSoxTests.cpp
    # DirectShow filter graphs and the tests' plug-in module.
    PlugInApplyTests.cpp
    PlugInFilterTests.cpp
    # Drive letters of the Wine prefix (C:, D:, T:) as separate roots.
    DosFileSysTests.cpp
    # Dialog windows.
    ConfigDialogTests.cpp
    # The registry, structured exceptions, resource strings.
    ClipMaterialNameTests.cpp
    RegistryDriverTests.cpp
    RegistryHardwarePathTests.cpp
    SettingsFaultTests.cpp
    SettingsProgressTests.cpp
    # Time stretching: a program of its own below.
    ImportStretchTests.cpp
  EXCLUDE_TESTS
    # The library's export table: here all code is linked into the program.
    FxFilterIIR.IsExportedByItsPlainName)

# The deferred send queue (its ring, the copies its entries keep) and the
# media commands song events may run, recorded by the tests; its system-
# exclusive entries go through the engine's core and stay in the Win32 run.
vlw_native_test_program(seqeng_send_native_tests seqeng/tests
  FILES DeferredSendTests.cpp
  LIBS seqeng_send_native seqeng_native vlwaud_native vlwutil_native)

# Time stretching of clips through a server the tests give the engine, with
# memory running out at each allocation in turn.
vlw_native_test_program(vlwaud_stretch_native_tests audio/engine/tests
  FILES ImportStretchTests.cpp
  LIBS vlwaud_native vlwutil_native)

# The sequencer core's wake margin; the core's other tests play through the
# system's MIDI devices and the port driver's capture ports.
vlw_native_test_program(tactus_native_tests platform/tactus/tests
  FILES WakeMarginTests.cpp)

# The sound-card driver's buffer sizing, device pairing, stream block ranges
# and sample slipping; its other tests open wave devices (or the fake wave
# core) through the device, which needs what the driver library's native
# build leaves out (see Sources.cmake).
vlw_native_test_program(vlwaudmm_native_tests audio/mmdriver/tests
  FILES
    BlockRangesTests.cpp
    BufferSizingTests.cpp
    DevicePairingTests.cpp
    SampleSlipTests.cpp
  LIBS vlwaudmm_native vlwaud_native vlwutil_native)

# The main program's value kinds (their tests open a song with default maps).
vlw_native_test_program(nxshell_values_native_tests src32/wnx/shell/tests/values
  LIBS nxshell_values_native seqeng_native vlwaud_testdriver_native vlwaud_native vlwutil_native)

# The edit library's selections over a real song.
vlw_native_test_program(nxedit_selection_native_tests src32/wnx/edit/tests/selection
  LIBS nxedit_selection_native seqeng_native vlwaud_testdriver_native vlwaud_native vlwutil_native)

# The track list's column table and page keys.
vlw_native_test_program(nxviews_tracklist_native_tests src32/wnx/views/tests/trackcolumns
  LIBS nxviews_tracklist_native)

# The clips pane's geometry and waveform picture cache.
vlw_native_test_program(nxviews_trackclips_native_tests src32/wnx/views/tests/trackclips/geometry
  LIBS nxviews_trackclips_native vlwutil_native)

# The event list's cell texts over a real song.
vlw_native_test_program(nxviews_eventlist_native_tests src32/wnx/views/tests/eventlisttext
  LIBS nxviews_eventlist_native nxshell_values_native seqeng_native vlwaud_testdriver_native vlwaud_native vlwutil_native)

# The undo history's bookkeeping.
vlw_native_test_program(nxedit_undo_native_tests src32/wnx/edit/tests/undocore
  LIBS nxedit_undo_native vlwutil_native)

# Effectrix's DSP tables and engines (the effect object and its pages need
# COM and windows).
vlw_native_test_program(effectrix_native_tests plugins/effectrix/tests
  LIBS effectrix_dsp_native vlwaud_native vlwutil_native
  EXCLUDE
    # The effect object and the module: COM interfaces, OLE automation,
    # task memory and DirectShow filter graphs.
    EffectObjectTests.cpp
    EffectrixFilterTests.cpp
    # The module registered in the registry and the filter mapper, and run
    # by the engine's filter graph and the sound-card driver.
    EffectrixRegistrationTests.cpp
    EffectrixOfflineTests.cpp
    EffectrixSoundCardTests.cpp
    # The pages: windows.
    EffectrixPageTests.cpp
    EffectrixFrameTests.cpp)

# The script interpreter over the tests' host.
vlw_native_test_program(nxqsl_core_native_tests src32/wnx/qsl/tests/core
  LIBS nxqsl_core_native)

# The control panels' model over a real song, with a host that records what
# the actions send.
vlw_native_test_program(nxpanels_native_tests src32/wnx/panels/tests/model
  LIBS nxpanels_model_native seqeng_native vlwaud_testdriver_native vlwaud_native vlwutil_native
  EXCLUDE
    # The test program's own operator new, which the sanitizers' allocator
    # owns here.
    UtilHeapNew.cpp
    RecordMemoryTests.cpp)

# The hyphenation search on texts of its own; the entry points and the
# dictionary resources are tested through the DLL under Wine.
vlw_native_test_program(vlwhyph_native_tests hyphen/tests
  LIBS vlwhyph_native
  EXCLUDE
    HyphenFixtureTests.cpp
    HyphenLibrary.cpp
    HyphenLibraryTests.cpp)

# The staff layout engine over songs built in code, with allocation failures
# injected at each site.
vlw_native_test_program(nxviews_staffengine_native_tests src32/wnx/views/tests/staff/engine
  LIBS nxviews_staffengine_native nxshell_values_native seqeng_native vlwaud_testdriver_native vlwaud_native vlwutil_native)
