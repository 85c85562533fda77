/*
 * Supplies the catalogue's prompters for the four clipboard commands, each handing a new command
 * to PromptCommand, which returns it only if it is done and undoable, and the tests that enable
 * the Copy and Paste menu items.
 */
#include "src32/wnx/edit/clipboard/ClipboardPrompters.h"

#include "src32/wnx/edit/catalogue/CommandCatalogue.h"
#include "src32/wnx/edit/clipboard/CmdCopy.h"
#include "src32/wnx/edit/clipboard/CmdCutOrDelete.h"
#include "src32/wnx/edit/clipboard/CmdPaste.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"

CUndoAction* PromptCopyCommand(CTrkEvtSelection* selection)
{
    // Never kept: PromptCommand deletes it after the copy.
    return PromptCommand(new CCmdCopy, selection);
}

CUndoAction* PromptCutCommand(CTrkEvtSelection* selection)
{
    return PromptCommand(new CCmdCut, selection);
}

CUndoAction* PromptDeleteCommand(CTrkEvtSelection* selection)
{
    return PromptCommand(new CCmdDelete, selection);
}

CUndoAction* PromptPasteCommand(CTrkEvtSelection* selection)
{
    return PromptCommand(new CCmdPaste, selection);
}

int CopyCommandEnabled(unsigned int)
{
    CTrkEvtSelection* selection = GetActiveSelection();
    // IsEmpty alone does not decide: a selection it calls empty can still hold tempo changes,
    // meter changes or markers to copy.
    return selection && (!selection->IsEmpty() || selection->HasTempos() || selection->HasMeters() ||
                         selection->HasMarkers())
               ? 1
               : 0;
}

int PasteCommandEnabled(unsigned int)
{
    return CanPasteClipboard(GetActiveSelection()) ? 1 : 0;
}
