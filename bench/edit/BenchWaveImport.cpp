// Insert > Wave File's import of a long stereo file (split into two clips
// on two new tracks) on the tests' driver: the best of three runs, each
// into a fresh song and an empty data folder. wave-import-bench.sh sets it
// beside sox copying the same file.
// Usage: bench_wave_import.exe WAVE_PATH
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>

#include "audio/engine/entry/AudLib.h"
#include "audio/engine/settings/AudConfig.h"
#include "bench/BenchTiming.h"
#include "bench/audio/BenchTestDriver.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/waveimport/InsertWaveFile.h"
#include "src32/wnx/shell/waveimport/WaveImport.h"
#include "tests/support/files/RemoveTestFolder.h"

namespace {

int printBox(HWND, const char* text, const char*, UINT)
{
    std::printf("message: %s\n", text ? text : "");
    return IDOK;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::printf("usage: bench_wave_import.exe WAVE_PATH\n");
        return 2;
    }
    SetShellMessageBoxFunction(printBox);
    HMODULE driver = BenchOpenEngineOnTestDriver(16);
    if (!driver)
        return 1;
    const std::string data = "T:\\bench-waveimport-" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(data.c_str(), nullptr);
    lstrcpynA(theAudCfg.m_szDataDir, data.c_str(), CAudConfig::FolderSize);
    StereoSplit = true;
    const double seconds = BestSecondsOfRuns(3, [&]() {
        ClearUndoHistory();
        if (CurrentSeq)
            CSeq::Destroy(CurrentSeq);
        EmptyTestFolder(data);
        CurrentSeq = CSeq::Create();
        return InsertWaveFile(argv[1], 1, 0);
    });
    ClearUndoHistory();
    if (CurrentSeq)
        CSeq::Destroy(CurrentSeq);
    CurrentSeq = nullptr;
    RemoveTestFolder(data);
    AudClose();
    ::FreeLibrary(driver);
    if (seconds < 0)
    {
        std::printf("the import failed\n");
        return 1;
    }
    std::printf("import      : %s into two clips in %7.3f s\n", argv[1], seconds);
    return 0;
}
