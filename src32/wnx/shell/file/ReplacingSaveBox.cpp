#include "src32/wnx/shell/file/ReplacingSaveBox.h"

#include <cstdio>
#include <string>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

// The sentence of a box with one path in it, cut to what a box shows.
std::string replacingSaveSentence(UINT format, const char* path)
{
    char sentence[MAX_PATH + 512] = "";
    std::snprintf(sentence, sizeof sentence, LoadProgramString(format).c_str(), path ? path : "");
    return sentence;
}

} // namespace

BOOL AskWriteInPlace(const char* target)
{
    ::MessageBeep(MB_ICONEXCLAMATION);
    return ShellMessageBox(MessageOwner(), replacingSaveSentence(IDS_SAVE_WRITE_IN_PLACE, target).c_str(),
                           kFrameCaption, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

void ReportNotSaved(UINT reason, const char* path, CReplacingSave::OldFile oldFile)
{
    // A file another program holds open is the reason, whatever else went
    // wrong: it could not have been replaced.
    if (path && CReplacingSave::IsHeldOpen(path))
        reason = IDS_FILE_IN_USE;
    const UINT sentence = oldFile == CReplacingSave::OldFileKept      ? IDS_SAVE_OLD_FILE_KEPT
                          : oldFile == CReplacingSave::OldFileDamaged ? IDS_SAVE_OLD_FILE_DAMAGED
                                                                      : IDS_SAVE_NOT_SAVED;
    ErrorBox((LoadProgramString(reason) + "\n\n" + replacingSaveSentence(sentence, path)).c_str());
}

UINT CommitFailureReason(CReplacingSave::CommitResult result)
{
    switch (result)
    {
    case CReplacingSave::Committed:
        return 0;
    case CReplacingSave::NotOnDisk:
        return IDS_CANNOT_WRITE_FILE;
    case CReplacingSave::InUse:
        return IDS_FILE_IN_USE;
    default:
        // Read-only, or a folder of that name.
        return IDS_CANNOT_OPEN_FILE;
    }
}

ReplacingSaveOutcome SaveReplacing(const char* target, const std::function<bool(const char* path)>& write,
                                   UINT reason)
{
    CReplacingSave save(target, AskWriteInPlace);
    if (save.WritesNowhere())
        return ReplacingSaveDeclined;
    // The box names another program that holds the target, whatever the
    // reason given (ReportNotSaved).
    if (!write(save.WritePath()))
    {
        const CReplacingSave::OldFile left = save.FailureLeaves();
        save.Abandon();
        ReportNotSaved(reason ? reason : IDS_CANNOT_WRITE_FILE, target, left);
        return ReplacingSaveFailed;
    }
    const CReplacingSave::CommitResult committed = save.Commit();
    if (committed == CReplacingSave::Committed)
        return ReplacingSaveDone;
    ReportNotSaved(reason ? reason : CommitFailureReason(committed), target, save.FailureLeaves());
    return ReplacingSaveFailed;
}
