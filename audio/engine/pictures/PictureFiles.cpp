// The system calls of the overview pictures.
#include "audio/engine/pictures/PictureFiles.h"

#include <cstring>
#include <string>

#include "audio/engine/entry/AudErrors.h"

namespace {

uint64_t Join(DWORD high, DWORD low)
{
  // The cast comes before the shift because shifting a 32-bit DWORD by 32 is undefined; high 1 and
  // low 5 give 4294967301.
  return (static_cast<uint64_t>(high) << 32) | low;
}

}  // namespace

bool PictureFileSize(const char* path, uint64_t* size)
{
  WIN32_FILE_ATTRIBUTE_DATA data;
  // The size comes from the file's attributes, so no handle is opened; on failure *size stays as
  // the caller left it.
  if (!path || !GetFileAttributesExA(path, GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  *size = Join(data.nFileSizeHigh, data.nFileSizeLow);
  return true;
}

bool PictureTouchFile(const char* path)
{
  // FILE_WRITE_ATTRIBUTES is all that SetFileTime needs, and OPEN_EXISTING keeps a missing file
  // from being created.
  HANDLE file = CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  SYSTEMTIME now;
  FILETIME time;
  GetSystemTime(&now);
  SystemTimeToFileTime(&now, &time);
  // The new write time moves a picture to the end of the oldest-first order in which
  // ResizePictureCache deletes.
  const bool done = SetFileTime(file, &time, &time, &time) != 0;
  CloseHandle(file);
  return done;
}

bool PictureListFolder(const char* folder, bool (*visit)(const PictureFolderEntry& entry, void* context),
                       void* context)
{
  const std::string pattern = std::string(folder) + "\\*";
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  // No match at all counts as an empty folder; a folder that does not exist gives
  // ERROR_PATH_NOT_FOUND and so false.
  if (find == INVALID_HANDLE_VALUE)
    return GetLastError() == ERROR_FILE_NOT_FOUND;
  bool more = true;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      continue;
    PictureFolderEntry entry;
    lstrcpynA(entry.name, data.cFileName, MAX_PATH);
    entry.size = Join(data.nFileSizeHigh, data.nFileSizeLow);
    entry.lastWrite = Join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
    more = visit(entry, context);
  } while (more && FindNextFileA(find, &data));
  FindClose(find);
  // Also true when visit stopped the walk, so a visitor must note its own failure in context, as
  // CollectFile does with outOfMemory.
  return true;
}

HRESULT PictureMapForWriting(const char* path, PictureMapping* out)
{
  out->file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  // Cleared before the first exit, so that PictureUnmap can take down a mapping at whatever stage
  // it failed.
  out->mapping = nullptr;
  out->view = nullptr;
  out->size = 0;
  if (out->file == INVALID_HANDLE_VALUE)
    return AUD_E_CREATE;
  LARGE_INTEGER size;
  // An empty file cannot be mapped, so it is refused here.
  if (!GetFileSizeEx(out->file, &size) || size.QuadPart <= 0) {
    PictureUnmap(out);
    return AUD_E_CREATE;
  }
  out->size = static_cast<uint64_t>(size.QuadPart);
  out->mapping = CreateFileMappingA(out->file, nullptr, PAGE_READWRITE, 0, 0, nullptr);
  if (!out->mapping) {
    PictureUnmap(out);
    return AUD_E_CREATE;
  }
  out->view = static_cast<char*>(MapViewOfFile(out->mapping, FILE_MAP_WRITE, 0, 0, 0));
  if (!out->view) {
    PictureUnmap(out);
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

void PictureUnmap(PictureMapping* mapping)
{
  // View, mapping and file go in reverse order of opening, and each field is reset once released.
  if (mapping->view) {
    FlushViewOfFile(mapping->view, 0);
    UnmapViewOfFile(mapping->view);
    mapping->view = nullptr;
  }
  if (mapping->mapping) {
    CloseHandle(mapping->mapping);
    mapping->mapping = nullptr;
  }
  if (mapping->file != INVALID_HANDLE_VALUE && mapping->file != nullptr) {
    CloseHandle(mapping->file);
    mapping->file = INVALID_HANDLE_VALUE;
  }
}
