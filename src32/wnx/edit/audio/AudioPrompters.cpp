/*
 * Each builder hands a new command and the selection to PromptCommand and returns the undo action
 * that comes back. AudioCommandEnabled works apart from them, on the active selection.
 */
#include "src32/wnx/edit/audio/AudioPrompters.h"

#include "src32/wnx/edit/audio/AudEventSniffer.h"
#include "src32/wnx/edit/audio/CmdAudGraphEq.h"
#include "src32/wnx/edit/audio/CmdAudLevel.h"
#include "src32/wnx/edit/audio/CmdAudSplitJoin.h"
#include "src32/wnx/edit/catalogue/CommandCatalogue.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/views/AppViews.h"

CUndoAction* PromptAudReverse(CTrkEvtSelection* selection)
{
    return PromptCommand(new CCmdAudReverse, selection);
}

CUndoAction* PromptAudLouder(CTrkEvtSelection* selection)
{
    return PromptCommand(new CCmdAudLouder, selection);
}

CUndoAction* PromptAudSofter(CTrkEvtSelection* selection)
{
    return PromptCommand(new CCmdAudSofter, selection);
}

CUndoAction* PromptAudGraphEq(CTrkEvtSelection* selection)
{
    return PromptCommand(new CCmdAudGraphEq, selection);
}

CUndoAction* PromptAudSplit(CTrkEvtSelection* selection)
{
    return PromptCommand(new CCmdAudSplitEvents, selection);
}

CUndoAction* PromptAudJoin(CTrkEvtSelection* selection)
{
    return PromptCommand(new CCmdAudJoinEvents, selection);
}

int AudioCommandEnabled(unsigned int)
{
    CTrkEvtSelection* selection = GetActiveSelection();
    // Without a selection or events there is nothing to scan, so the sniffer is not started.
    if (!selection || !selection->HasEvents())
        return 0;
    // A new sniffer for each call keeps the answer current, as a sniffer remembers its first
    // result. Not counting, it needs only one match.
    CAudEventSniffer sniffer;
    return sniffer.Sniff(selection, nullptr);
}
