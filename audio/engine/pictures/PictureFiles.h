// The system calls of the overview pictures, in one place: file sizes and
// times, the folder listing of the picture folder, and the memory mapping a
// picture is rendered into.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

// One plain file of a folder.
struct PictureFolderEntry
{
  char name[MAX_PATH];         // the file's name within the folder
  uint64_t size;               // bytes
  uint64_t lastWrite;          // FILETIME as one number
};

// Size of a file in bytes; false when it cannot be read.
bool PictureFileSize(const char* path, uint64_t* size);

// Sets the file's creation, access and write times to now.
bool PictureTouchFile(const char* path);

// Calls visit for every plain file (not folders) of folder; false when the
// folder cannot be listed. visit returns false to stop.
bool PictureListFolder(const char* folder, bool (*visit)(const PictureFolderEntry& entry, void* context),
                       void* context);

// A picture file mapped whole for writing.
struct PictureMapping
{
  HANDLE file;
  HANDLE mapping;
  char* view;
  uint64_t size;
};

// Opens path for reading and writing (others may read) and maps it whole.
// S_OK, AUD_E_CREATE when it cannot be opened or mapped, E_OUTOFMEMORY when
// the view cannot be made. On failure nothing stays open.
HRESULT PictureMapForWriting(const char* path, PictureMapping* out);

// Unmaps and closes what PictureMapForWriting opened; safe to call twice.
void PictureUnmap(PictureMapping* mapping);
