/*
 * Builds paths in the caller's buffer, from a module's place or from separate parts; lengths are
 * checked before anything is joined, so the unbounded string calls stay inside it.
 */
#include "util/module/ModulePaths.h"

#include <cstring>

BOOL MakeExePathName(HINSTANCE module, char* buffer, int size, const char* fileName)
{
    if (!buffer || size <= 0)
        return 0;
    DWORD length = ::GetModuleFileNameA(module, buffer, static_cast<DWORD>(size));
    if (length >= static_cast<DWORD>(size)) {
        // The module path itself was cut: no sound result can follow.
        buffer[size - 1] = '\0';
        return 0;
    }
    buffer[length] = '\0';

    // Counts the whole module path, its file name included: C:\A\B.EXE with X.INI needs 16
    // characters, though C:\A\X.INI takes 11.
    if (fileName && static_cast<size_t>(size) < length + std::strlen(fileName) + 1)
        return 0;

    char* slash = std::strrchr(buffer, '\\');
    if (!slash) {
        if (fileName)
            std::strcpy(buffer, fileName);
        else
            buffer[0] = '\0';
        return 1;
    }
    if (fileName) {
        std::strcpy(slash + 1, fileName);
    } else {
        // C:\B.EXE must give C:\, since C: alone means the drive's current folder; C:\A\B.EXE
        // gives C:\A.
        const bool driveRoot = slash == buffer + 2 && buffer[1] == ':';
        slash[driveRoot ? 1 : 0] = '\0';
    }
    return 1;
}

BOOL MakePath(char* buffer, int size, const char* folder, const char* name, const char* extension)
{
    if (!buffer || size <= 0 || !folder || !*folder || !name)
        return 0;
    if (!extension)
        extension = "";
    const size_t folderLength = std::strlen(folder);
    // Counts both separators even if unused; a refusal leaves buffer untouched.
    const size_t needed = folderLength + 1 + std::strlen(name) + 1 + std::strlen(extension) + 1;
    if (needed > static_cast<size_t>(size))
        return 0;

    std::strcpy(buffer, folder);
    if (folder[folderLength - 1] != '\\')
        std::strcat(buffer, "\\");
    std::strcat(buffer, name);
    if (*extension) {
        if (*extension != '.')
            std::strcat(buffer, ".");
        std::strcat(buffer, extension);
    }
    return 1;
}
