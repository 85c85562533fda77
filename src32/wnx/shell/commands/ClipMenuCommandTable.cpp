// The track view's track and clip context menus.
#include "src32/wnx/edit/clipboard/DragDropOptions.h"
#include "src32/wnx/edit/clips/ClipMenuCommands.h"
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/commands/CommandTable.h"

namespace {

void runDragDropOptions(HWND frame, UINT)
{
    DragDropOptionsDialog(frame, 2, false);
}

const CommandEntry kRows[] = {
    // The track view takes them; the frame has nothing to do.
    {870, 871, "Insert/Delete Track", nullptr, EnabledWhenStopped},
    {872, 872, "Split", RunSplitClipsCommand, SelectionHoldsClips},
    {873, 873, "Combine", RunCombineClipsCommand, SelectionHoldsClips},
    {874, 874, "Drag-and-drop options", runDragDropOptions, EnabledAlways},
    {876, 876, "Clip Properties", RunClipPropertiesCommand, SelectionHoldsClips},
    {877, 877, "Unlink", RunUnlinkClipsCommand, SelectionHoldsLinkedClips},
    {879, 879, "Select All Siblings", nullptr, NotAvailableYet},
};

} // namespace

COMMAND_GROUP(ClipMenuCommandGroup, kRows);
