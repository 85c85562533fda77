#include "src32/wnx/edit/clips/ClipMenuCommands.h"

#include "src32/wnx/edit/catalogue/CommandCatalogue.h"
#include "src32/wnx/edit/clips/CmdMergeStreams.h"
#include "src32/wnx/edit/clips/CmdSplitStreams.h"
#include "src32/wnx/edit/clips/CmdUnlinkClips.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

template <class Command>
void run()
{
    CTrkEvtSelection* selection = GetActiveSelection();
    if (selection)
        RecordOrDeleteCommand(PromptCommand(new Command, selection));
}

} // namespace

void RunSplitClipsCommand(HWND, UINT)
{
    run<CCmdSplitStreams>();
}

void RunCombineClipsCommand(HWND, UINT)
{
    run<CCmdMergeStreams>();
}

void RunUnlinkClipsCommand(HWND, UINT)
{
    run<CCmdUnlinkClips>();
}

int SelectionHoldsClips(UINT)
{
    CTrkEvtSelection* selection = GetActiveSelection();
    return selection && selection->HasStreams() ? 1 : 0;
}

int SelectionHoldsLinkedClips(UINT)
{
    return SelectionHasLinkedClips(GetActiveSelection());
}
