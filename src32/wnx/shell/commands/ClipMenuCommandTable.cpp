// The track view's track and clip context menus.
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/commands/CommandTable.h"
#include "src32/wnx/edit/clipboard/DragDropOptions.h"

namespace {

void runDragDropOptions(HWND frame, UINT)
{
    DragDropOptionsDialog(frame, 2, false);
}

const CommandEntry kRows[] = {
    // The track view takes them; the frame has nothing to do.
    {870, 871, "Insert/Delete Track", nullptr, EnabledWhenStopped},
    {872, 872, "Split", nullptr, NotAvailableYet},
    {873, 873, "Combine", nullptr, NotAvailableYet},
    {874, 874, "Drag-and-drop options", runDragDropOptions, EnabledAlways},
    {876, 876, "Clip Properties", nullptr, NotAvailableYet},
    {877, 877, "Unlink", nullptr, NotAvailableYet},
    {879, 879, "Select All Siblings", nullptr, NotAvailableYet},
};

} // namespace

COMMAND_GROUP(ClipMenuCommandGroup, kRows);
