// The message for the result of reading or writing a song file.
#pragma once

#include "util/files/ReplacingSave.h"

// Results beside the song's file results: another program holds the file
// open; the user kept the file rather than have it written over in place
// (nothing to report).
const int FileHeldOpen = 100;
const int FileSaveDeclined = 101;

// Whether the result came from reading a song file (open, merge) or from
// writing one (save, extract).
enum FileAccess
{
    FileRead,
    FileWrite
};

// Shows the error box for result (a CSeq::FileResult): nothing for success.
void ReportFileResult(int result, FileAccess access);

// The box of a save to path that failed with result: why, then that the file
// was not saved and what became of the file already at path. Nothing for
// success.
void ReportFileNotSaved(int result, const char* path, CReplacingSave::OldFile oldFile);
