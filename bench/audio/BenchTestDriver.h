// The audio benchmarks' engine: opened on the tests' driver library
// (VLWAUDTD.DLL, built with the tests) beside the program, whose file
// system keeps wave files on disk.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>

#include "audio/engine/entry/AudLib.h"
#include "audio/engine/testdriver/TestDriverControl.h"

inline std::string BenchBesideProgram(const char* name)
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string program(path, length);
    return program.substr(0, program.find_last_of('\\') + 1) + name;
}

// Opens the engine with the track limit maxTracks: the driver library, for
// FreeLibrary after AudClose; null (with the reason printed) when the driver
// is missing or the engine does not open.
inline HMODULE BenchOpenEngineOnTestDriver(int maxTracks)
{
    const std::string driverPath = BenchBesideProgram("VLWAUDTD.DLL");
    HMODULE driver = LoadLibraryA(driverPath.c_str());
    auto setup = driver ? reinterpret_cast<TestDriverSetupProc>(
                              reinterpret_cast<void*>(GetProcAddress(driver, "TestDriverSetup")))
                        : nullptr;
    if (!setup) {
        std::printf("needs the tests' driver library %s (build with the tests)\n", driverPath.c_str());
        if (driver)
            FreeLibrary(driver);
        return nullptr;
    }
    TestDriverSetup options;
    TestDriverDefaultSetup(&options);
    options.diskFiles = 1;
    setup(&options);
    if (AudOpen(driverPath.c_str(), 0, maxTracks) != AudStatusOk) {
        std::printf("the engine did not open on %s\n", driverPath.c_str());
        AudClose();
        FreeLibrary(driver);
        return nullptr;
    }
    return driver;
}
