/*
 * Writes the open views to a layout file and opens views from one. Writing goes through
 * CReplacingSave, which names the file to write and puts it in place at Commit. Loading brings the
 * whole file into memory and checks it before it touches a view. The last layout name is only
 * stored here; neither writing nor loading changes it.
 */
#include "src32/wnx/shell/layouts/LayoutFiles.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <vector>

#include "src32/wnx/shell/file/ReplacingSaveBox.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/layouts/UnopenedWindows.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/layouts/WindowData.h"
#include "src32/wnx/shell/layouts/WindowDataFormat.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/views/ViewRegistry.h"
#include "util/files/BufDiskFile.h"
#include "util/files/ReplacingSave.h"

namespace {

const long kLayoutBufferSize = 8192;

std::string LastLayoutName;

void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

// The whole file, or false when it cannot be opened or read.
bool ReadWholeFile(const char* path, std::vector<unsigned char>* bytes)
{
    CBufDiskFile file(kLayoutBufferSize);
    if (!file.Open(path, CFile::OpenRead))
        return false;
    const long size = file.Seek(0, CFile::FromEnd);
    // Seeking to the end gave the size, so the position must go back to the start before the read.
    bool read = size >= 0 && file.Seek(0, CFile::FromStart) == 0;
    if (read)
    {
        bytes->resize(static_cast<size_t>(size));
        // An empty file counts as read, without a Read into a vector that may have no storage.
        // Otherwise a short read is a failure.
        read = size == 0 || file.Read(bytes->data(), size) == size;
    }
    file.Close();
    return read;
}

} // namespace

int WriteLayoutFile(const char* path, CReplacingSave::OldFile* oldFile)
{
    if (oldFile)
        *oldFile = CReplacingSave::NoOldFile;
    if (!path || !*path)
        return 0;
    // The old file goes only when the new one is complete.
    CReplacingSave save(path, AskWriteInPlace);
    // Returns -1 rather than 0, by which the caller knows that the user declined and shows no
    // failure message.
    if (save.WritesNowhere())
    {
        if (oldFile)
            *oldFile = save.FailureLeaves();
        return -1;
    }
    CBufDiskFile file(kLayoutBufferSize);
    bool saved = false;
    if (file.Open(save.WritePath(), CFile::OpenCreate))
    {
        const int written = WriteWindowData(&file);
        const BOOL closed = file.Close();
        // Buffered bytes may reach the disk only at Close, so its result counts as much as the
        // writing's. Commit runs only when both succeeded; otherwise the new file never takes the
        // old one's place.
        saved = written && closed && save.Commit() == CReplacingSave::Committed;
    }
    if (oldFile)
        *oldFile = save.FailureLeaves();
    return saved ? 1 : 0;
}

int LoadLayoutFile(const char* path, int keepViews, std::string* error)
{
    const std::string shown = std::string("\"") + (path ? path : "") + "\"";
    std::vector<unsigned char> bytes;
    if (!path || !ReadWholeFile(path, &bytes))
    {
        SetError(error, LoadProgramString(IDS_LAYOUT_CANNOT_READ) + shown);
        return 0;
    }
    // Checked before any view closes, so a bad file costs nothing.
    if (!IsWholeWindowData(bytes.data(), static_cast<long>(bytes.size())))
    {
        SetError(error, LoadProgramString(IDS_LAYOUT_DAMAGED) + shown);
        return 0;
    }
    ::LockWindowUpdate(FrameWindow);
    // The frame's drawing is locked from here until the windows have been read, so closing and
    // opening views does not flicker. Each way out in between has to unlock it.
    if (OnLoadCloseOld && !keepViews)
        CloseClosableViews();
    WindowDataReading reading;
    const int read = ReadWindowDataFromBytes(bytes.data(), static_cast<long>(bytes.size()), 1, &reading);
    ::LockWindowUpdate(nullptr);
    const std::string unopened = LayoutUnopenedWindowsText(reading, read, path);
    if (unopened.empty())
        return 1;
    SetError(error, unopened);
    return 0;
}

// The pointer is good only until the next SetLastLayoutName; a caller that keeps the name must
// copy it.
const char* GetLastLayoutName()
{
    return LastLayoutName.c_str();
}

void SetLastLayoutName(const char* name)
{
    LastLayoutName = name ? name : "";
}
