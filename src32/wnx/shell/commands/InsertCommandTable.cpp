// Insert menu.
#include "src32/wnx/edit/catalogue/CommandCatalogue.h"
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/commands/CommandTable.h"

namespace {

const CommandEntry kRows[] = {
    {351, 351, "Bank/Patch Change", nullptr, NotAvailableYet},
    {352, 352, "Wave File", nullptr, NotAvailableYet},
    {353, 353, "Tempo Change", nullptr, NotAvailableYet},
    {354, 354, "Meter/Key Change", nullptr, NotAvailableYet},
    {355, 355, "Series of Controllers", RunCatalogueCommand, EnabledAlways},
    {356, 356, "Series of Tempos", nullptr, NotAvailableYet},
    {357, 357, "Marker", nullptr, NotAvailableYet},
};

} // namespace

COMMAND_GROUP(InsertCommandGroup, kRows);
