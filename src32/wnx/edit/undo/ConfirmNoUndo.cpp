// The question before a command that cannot be undone.
#include "src32/wnx/edit/undo/UndoHistory.h"

#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "util/strings/ResourceStrings.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

// Only IDOK counts as consent: every other result of AskOkCancel gives false, so a caller must ask
// before it changes anything and stop on false.
bool ConfirmNoUndo()
{
    const char* question = LoadStringPtr(g_hInstance, IDS_CONFIRM_NO_UNDO);
    return AskOkCancel(FrameWindow, question, MB_ICONEXCLAMATION, HELP_CONFIRM_NO_UNDO) == IDOK;
}
