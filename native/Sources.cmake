# The engine code built natively: one entry per folder of the source tree.
# A folder joins by adding it to FOLDERS; a file of an included folder that
# needs what the native build does not have (windows, COM class creation,
# ACM, wave devices, the registry, resources) is named in EXCLUDE.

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

# VLWAUD: wave files, clips and tracks, wave-file references and overview
# pictures, the file system, settings and threads, transport, mixer and the
# mixing primitives.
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
    audio/engine/clips
    audio/engine/tracks
    audio/engine/archive
  EXCLUDE
    audio/engine/settings/AudExceptionFilter.cpp
    audio/engine/settings/AudGuard.cpp
    audio/engine/cliport/ClipImport.cpp
    audio/engine/cliport/ClipStretch.cpp
    audio/engine/entry/AudEngine.cpp
  LIBS vlwutil_native)
# The engine's driver interfaces as they are while it is closed, and imports
# that fail for want of the Audio Compression Manager.
target_sources(vlwaud_native PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/standins/AudEngineClosed.cpp
                                     ${CMAKE_CURRENT_SOURCE_DIR}/standins/ClipImportUnavailable.cpp)
target_compile_definitions(vlwaud_native PUBLIC VLWAUD_STATIC)

# SEQENG: the song model (events, streams, maps, tracks, the song, banks,
# instruments, the audio bridge) and the engine options.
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
    # Plug-in states travel through COM streams.
    seqeng/model/audio/SeqAudBridgeFxState.cpp
  LIBS vlwaud_native vlwutil_native)
# The effect state as it is without plug-ins.
target_sources(seqeng_native PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/standins/SeqAudBridgeNoFxState.cpp)
target_compile_definitions(seqeng_native PUBLIC SEQENG_STATIC)
