/*
 * Connects the clip menu to the commands that work on the active selection. Three handlers name a
 * command class and leave the running to RunCommandOnActiveSelection, while Clip Properties calls
 * EditClipProperties itself; the two queries only inspect the selection.
 */
#include "src32/wnx/edit/clips/ClipMenuCommands.h"

#include "src32/wnx/edit/catalogue/CommandCatalogue.h"
#include "src32/wnx/edit/clips/ClipProperties.h"
#include "src32/wnx/edit/clips/CmdMergeStreams.h"
#include "src32/wnx/edit/clips/CmdSplitStreams.h"
#include "src32/wnx/edit/clips/CmdUnlinkClips.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/views/AppViews.h"

void RunSplitClipsCommand(HWND, UINT)
{
    RunCommandOnActiveSelection<CCmdSplitStreams>();
}

void RunCombineClipsCommand(HWND, UINT)
{
    RunCommandOnActiveSelection<CCmdMergeStreams>();
}

void RunUnlinkClipsCommand(HWND, UINT)
{
    RunCommandOnActiveSelection<CCmdUnlinkClips>();
}

void RunClipPropertiesCommand(HWND, UINT)
{
    EditClipProperties(GetActiveSelection());
}

int SelectionHoldsClips(UINT)
{
    CTrkEvtSelection* selection = GetActiveSelection();
    // With no active selection the answer is 0, and HasStreams is not called on null.
    return selection && selection->HasStreams() ? 1 : 0;
}

int SelectionHoldsLinkedClips(UINT)
{
    return SelectionHasLinkedClips(GetActiveSelection());
}
