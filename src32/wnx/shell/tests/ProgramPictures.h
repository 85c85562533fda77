// The overview pictures that the running program draws of a test's wave
// files, in the picture folder that the engine's settings name (the program
// reads the same settings).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "audio/engine/settings/AudConfig.h"

// Deletes the files of the picture folder whose names hold token: a
// picture is named after its wave file's path, so a token in the names or
// the folder of the test's files finds their pictures.
inline void RemoveProgramPictures(const std::string& token)
{
    CAudConfig config;
    if (!config.UpdateData(0) || !config.m_szPictureDir[0])
        return;
    std::string folder = config.m_szPictureDir;
    if (folder.back() != '\\')
        folder += '\\';
    WIN32_FIND_DATAA found = {};
    HANDLE search = ::FindFirstFileA((folder + "*" + token + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do
    {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ::DeleteFileA((folder + found.cFileName).c_str());
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
}
