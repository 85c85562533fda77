// What the user meets of a save that replaces a file: the question before
// it writes over a file in place, and the one box of a save that failed,
// which says why, that the file was not saved and what became of the file
// that stood there. Every writer of a file the user keeps goes through it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <functional>

#include "util/files/ReplacingSave.h"

// Asks whether the file at target may be written over in place (no new
// file can be made beside it); No is the default.
BOOL AskWriteInPlace(const char* target);

// The box of a save to path that failed for reason (a string id).
void ReportNotSaved(UINT reason, const char* path, CReplacingSave::OldFile oldFile);

// Why a commit failed (a string id); 0 for success.
UINT CommitFailureReason(CReplacingSave::CommitResult result);

enum ReplacingSaveOutcome
{
    ReplacingSaveDone,
    ReplacingSaveFailed,  // the box said why
    ReplacingSaveDeclined // the user kept the old file rather than write over it
};

// Writes the file at target through a replacing save: write(path) writes
// the whole file at path and tells whether it did. A failure shows the box,
// with reason (a string id) as its reason when given (another program
// holding the file open is always named as such).
ReplacingSaveOutcome SaveReplacing(const char* target, const std::function<bool(const char* path)>& write,
                                   UINT reason = 0);
