// The message for the result of reading or writing a song file.
#pragma once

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
// was not saved and, when oldFileKept, that the file already at path is
// still there as it was. Nothing for success.
void ReportFileNotSaved(int result, const char* path, bool oldFileKept);
