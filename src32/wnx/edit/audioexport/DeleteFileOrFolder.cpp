#include "src32/wnx/edit/audioexport/AudioExport.h"

#include <string>

int DeleteFileOrFolder(const char* path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 1;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ::DeleteFileA(path) ? 1 : 0;

    // Only plain files go: anything the user may not expect to lose (hidden,
    // system, compressed files, subfolders) stays, and so does the folder.
    int result = 1;
    const std::string folder = std::string(path) + "\\";
    WIN32_FIND_DATAA entry;
    HANDLE find = ::FindFirstFileA((folder + "*.*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE)
    {
        do
        {
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && entry.cFileName[0] == '.')
                continue;
            const DWORD kept =
                FILE_ATTRIBUTE_COMPRESSED | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN;
            if ((entry.dwFileAttributes & kept) || !::DeleteFileA((folder + entry.cFileName).c_str()))
                result = 0;
        } while (::FindNextFileA(find, &entry));
        ::FindClose(find);
    }
    if (!::RemoveDirectoryA(path))
        result = 0;
    return result;
}
