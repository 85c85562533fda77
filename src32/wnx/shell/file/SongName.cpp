/*
 * Holds the current song's path, file name and title in static buffers from which the caption and
 * other callers read. SetSongFileName fills the three together and then refreshes the caption. An
 * empty full path is the one mark of an untitled song, so the other two buffers are not consulted
 * then.
 */
#include "src32/wnx/shell/file/SongName.h"

#include <cstdio>
#include <cstring>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commdlg.h>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/file/RecentFiles.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

char s_fullPath[MAX_PATH];
char s_fileName[MAX_PATH];
char s_title[MAX_PATH];
char s_untitled[MAX_PATH];

// Loaded on first use and kept, so the returned pointer stays valid.
const char* untitledText()
{
    if (!s_untitled[0])
        lstrcpynA(s_untitled, LoadProgramString(IDS_UNTITLED).c_str(), MAX_PATH);
    return s_untitled;
}

} // namespace

void SetSongFileName(const char* path)
{
    if (!path || !*path)
    {
        s_fullPath[0] = s_fileName[0] = s_title[0] = '\0';
    }
    else
    {
        lstrcpynA(s_fullPath, path, MAX_PATH);
        const char* slash = std::strrchr(s_fullPath, '\\');
        lstrcpynA(s_fileName, slash ? slash + 1 : s_fullPath, MAX_PATH);
        // GetFileTitleA returns nonzero on failure; the file name then serves as the title.
        if (::GetFileTitleA(s_fullPath, s_title, 256) != 0)
            lstrcpynA(s_title, s_fileName, 256);
    }
    UpdateFrameTitle();
}

// The result points into a static buffer that the next SetSongFileName overwrites, so copy it to
// keep it. An unknown kind gives the full path.
const char* GetSongFileName(int kind)
{
    if (!s_fullPath[0])
        return untitledText();
    switch (kind)
    {
    case SongFileName:
        return s_fileName;
    case SongTitle:
        return s_title;
    default:
        return s_fullPath;
    }
}

bool IsSongUntitled()
{
    return !s_fullPath[0];
}

void UpdateFrameTitle()
{
    if (!FrameWindow)
        return;
    char caption[MAX_PATH + 64];
    // The mark is a star while ChangeCounter is nonzero, else a space.
    std::snprintf(caption, sizeof caption, LoadProgramString(IDS_CAPTION_FORMAT).c_str(), GetSongFileName(SongTitle),
                  ChangeCounter ? '*' : ' ', kFrameCaption);
    ::SetWindowTextA(FrameWindow, caption);
}

bool OpenRecentFile(int index)
{
    char path[MAX_PATH];
    if (!GetRecentFile(index, path))
        return false;
    return OpenFileCommand(path);
}

const char* GetSongDisplayTitle()
{
    if (CurrentSeq)
    {
        const char* title = *CurrentSeq->GetTitleString();
        if (title && *title)
            return title;
    }
    return GetSongFileName(SongTitle);
}
