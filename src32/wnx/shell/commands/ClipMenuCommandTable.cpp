// The track view's track and clip context menus.
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/clipboard/DragDropOptions.h"
#include "src32/wnx/edit/clips/ClipMenuCommands.h"
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/commands/CommandTable.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

void runDragDropOptions(HWND frame, UINT)
{
    DragDropOptionsDialog(frame, 2, false);
}

// Every clip linked with the selected ones joins the selection.
void selectAllSiblings(HWND, UINT)
{
    CTrkEvtSelection* selection = GetActiveSelection();
    if (!selection)
        return;
    selection->SelectLinkedClips();
    NotifySelectionChanged(nullptr);
}

int siblingsEnabled(UINT)
{
    CTrkEvtSelection* selection = GetActiveSelection();
    return selection && selection->IsOneLinkGroup();
}

const CommandEntry kRows[] = {
    // The track view takes them; the frame has nothing to do.
    {870, 871, "Insert/Delete Track", nullptr, EnabledWhenStopped},
    {872, 872, "Split", RunSplitClipsCommand, SelectionHoldsClips},
    {873, 873, "Combine", RunCombineClipsCommand, SelectionHoldsClips},
    {874, 874, "Drag-and-drop options", runDragDropOptions, EnabledAlways},
    {876, 876, "Clip Properties", RunClipPropertiesCommand, SelectionHoldsClips},
    {877, 877, "Unlink", RunUnlinkClipsCommand, SelectionHoldsLinkedClips},
    {879, 879, "Select All Siblings", selectAllSiblings, siblingsEnabled},
};

} // namespace

COMMAND_GROUP(ClipMenuCommandGroup, kRows);
