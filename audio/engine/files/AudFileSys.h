// CAudFileSys: the main program's way to the driver's file system. Each
// operation returns 1 on success and 0 when the engine has no file system
// (it is closed, or the driver offers none) or the call fails; the failure's
// code is then in theAudHR.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/engine/AudApi.h"

class CAudEnumFiles;

class VLWAUD_API CAudFileSys
{
public:
    static int GetDiskFree(__int64* total, __int64* free);
    static int GetWaveFileDir(char* buffer, int size);
    static int SetCurrentDir(const char* folder);
    static int GetCurrentDir(char* buffer, int size);
    static int Delete(const char* name);
    static int Rename(const char* from, const char* to);
    static int GetCanonName(const char* name, char* out, int size);
    // 1 when the file exists.
    static int Exists(const char* name);
    static int CreateEnumerator(CAudEnumFiles** out);
    static int DestroyEnumerator(CAudEnumFiles* e);
    // The file system's value, or 0 without one.
    static int GetMaxFullName();
    static int GetMaxShortName();

    CAudFileSys() = delete;
};
