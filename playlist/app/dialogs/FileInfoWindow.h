// FILEINFO: the modeless window that shows the cued song's file
// information, with its statistics box.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

class CSeq;

void OpenFileInfoWindow(HWND main);
void CloseFileInfoWindow();
// The statistics text of the song's "FILESTATS" record into text; false
// when the song has no such bag. A bag too short for the record reads as
// one without data (*hasData false).
bool FileStatsText(CSeq* song, char* text, size_t size, bool* hasData);
// The creation time as the run time's date text (with its line feed), or a
// fixed text when the local-time conversion refuses the value.
void CreationTimeText(int32_t seconds, char* text, size_t size);
INT_PTR CALLBACK FileInfoProc(HWND, UINT, WPARAM, LPARAM);
