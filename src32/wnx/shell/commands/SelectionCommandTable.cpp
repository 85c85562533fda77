// Edit menu, selection group: each changes the selection's time range, so
// none runs before the selection exists.
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/commands/CommandTable.h"

namespace {

const CommandEntry kRows[] = {
    {171, 173, "Select By Time", nullptr, NotAvailableYet},
    {174, 174, "From = Now", nullptr, NotAvailableYet},
    {175, 175, "Thru = Now", nullptr, NotAvailableYet},
    {176, 176, "From = Start", nullptr, NotAvailableYet},
    {177, 177, "Thru = End", nullptr, NotAvailableYet},
    {178, 178, "Select All", nullptr, NotAvailableYet},
    {179, 179, "Select None", nullptr, NotAvailableYet},
    {180, 180, "Select By Filter", nullptr, NotAvailableYet},
};

} // namespace

COMMAND_GROUP(SelectionCommandGroup, kRows);
