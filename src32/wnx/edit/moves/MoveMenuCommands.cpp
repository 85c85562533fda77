/*
 * Connects the Edit menu entries to their command classes and tells whether each can be used.
 * Everything works on the selection that is active at the moment of the call.
 */
#include "src32/wnx/edit/moves/MoveMenuCommands.h"

#include "src32/wnx/edit/catalogue/CommandCatalogue.h"
#include "src32/wnx/edit/moves/CmdLength.h"
#include "src32/wnx/edit/moves/CmdSlide.h"
#include "src32/wnx/edit/moves/CmdTranspose.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/views/AppViews.h"

void RunSlideCommand(HWND, UINT)
{
    RunCommandOnActiveSelection<CCmdSlide>();
}

void RunTransposeCommand(HWND, UINT)
{
    RunCommandOnActiveSelection<CCmdTranspose>();
}

void RunLengthCommand(HWND, UINT)
{
    RunCommandOnActiveSelection<CCmdLength>();
}

// Answers 0 without an active selection, so the entry is off then too.
int SlideEnabled(UINT)
{
    CTrkEvtSelection* selection = GetActiveSelection();
    return selection && (selection->HasEvents() || selection->HasMarkers()) ? 1 : 0;
}

int SelectionHoldsEvents(UINT)
{
    CTrkEvtSelection* selection = GetActiveSelection();
    return selection && selection->HasEvents() ? 1 : 0;
}
