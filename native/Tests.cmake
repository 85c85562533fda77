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
    # String resources of the test program.
    StringResourceTests.cpp
    # The registry.
    RegKeyTests.cpp
    # Copies of the library DLL mapped as modules.
    ModulePathTests.cpp)

vlw_native_test_program(seqeng_native_tests seqeng/tests
  LIBS seqeng_native vlwaud_native vlwutil_native
  EXCLUDE
    # The audio engine opened with the tests' driver library; the effect
    # state's plug-in images travel through COM streams.
    AudioRecordMapperTests.cpp
    SeqAudBridgeTests.cpp
    WorkFileAudioTests.cpp
    WorkFileDamageTests.cpp
    WorkFileRoundTripTests.cpp)

vlw_native_test_program(vlwaud_native_tests audio/engine/tests
  LIBS vlwaud_native vlwutil_native
  EXCLUDE
    # The engine opened with the tests' driver library, and what runs on
    # its wave device and file system.
    ArchiveDamageTests.cpp
    ArchiveLifetimeTests.cpp
    ArchiveRoundTripTests.cpp
    AudDriverFactoryTests.cpp
    AudOpenTests.cpp
    ClipBodyTests.cpp
    ClipEditTests.cpp
    ClipWaveTests.cpp
    FileRefTests.cpp
    MixerBufferTests.cpp
    MixerFlattenTests.cpp
    MixerVoicesTests.cpp
    PictureCacheTests.cpp
    PictureOverviewTests.cpp
    PictureRendererTests.cpp
    TrackExportTests.cpp
    TrackPlayTests.cpp
    TransportDeviceTests.cpp
    TransportDurationTests.cpp
    TransportNoDeviceTests.cpp
    SettingsConfigTests.cpp
    # ACM conversion, time stretching through COM, sox run through Wine.
    ImportClipTests.cpp
    ImportSoxTests.cpp
    ImportStretchTests.cpp
    ImportWaveTests.cpp
    WaveFileSoxTests.cpp
    # Drive letters of the Wine prefix (C:, D:, T:) as separate roots.
    DosFileSysTests.cpp
    # The registry, structured exceptions, resource strings.
    RegistryDriverTests.cpp
    RegistryHardwarePathTests.cpp
    SettingsFaultTests.cpp
    SettingsProgressTests.cpp)
