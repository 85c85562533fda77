/*
 * Prepares file paths for the import and for MCI, falling back to the long path when no short one
 * can be had.
 */
#include "src32/wnx/shell/waveimport/WavePaths.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <vector>

std::string ShortOrLongPath(const char* path)
{
    if (!path)
        return std::string();
    const DWORD needed = ::GetShortPathNameA(path, nullptr, 0);
    if (needed == 0)
        return path;
    std::vector<char> shortPath(needed + 1);
    const DWORD written = ::GetShortPathNameA(path, shortPath.data(), static_cast<DWORD>(shortPath.size()));
    // A result that does not fit the buffer is a needed size, not a path.
    if (written == 0 || written >= shortPath.size())
        return path;
    return std::string(shortPath.data(), written);
}

std::string MciOpenWaveCommand(const std::string& path)
{
    return "open \"waveaudio!" + path + "\" alias wave";
}
