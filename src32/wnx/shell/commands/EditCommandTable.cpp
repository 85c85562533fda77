// Edit menu, editing group. Every command here works on the selection
// through a command object kept in the undo history, so none runs before
// those exist; the ids no menu item carries are only for views that take
// them.
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/commands/CommandTable.h"

namespace {

const CommandEntry kRows[] = {
    {221, 221, "Reverse", nullptr, NotAvailableYet},
    {222, 222, "(view only)", nullptr, EnabledNever},
    {223, 223, "3dB Louder", nullptr, NotAvailableYet},
    {224, 224, "3dB Quieter", nullptr, NotAvailableYet},
    {225, 227, "(view only)", nullptr, EnabledNever},
    {228, 228, "Graphic EQ", nullptr, NotAvailableYet},
    {229, 230, "(view only)", nullptr, EnabledNever},
    {231, 231, "Split", nullptr, NotAvailableYet},
    {232, 232, "Combine", nullptr, NotAvailableYet},
    {234, 234, "(view only)", nullptr, EnabledNever},
    {251, 251, "Undo", nullptr, NotAvailableYet},
    {252, 252, "Redo", nullptr, NotAvailableYet},
    {253, 253, "History", nullptr, NotAvailableYet},
    {254, 254, "Copy", nullptr, NotAvailableYet},
    {255, 255, "Cut", nullptr, NotAvailableYet},
    {256, 256, "Paste", nullptr, NotAvailableYet},
    {257, 257, "(view only)", nullptr, EnabledNever},
    {258, 258, "Quantize", nullptr, NotAvailableYet},
    {259, 259, "(view only)", nullptr, EnabledNever},
    {260, 260, "Length", nullptr, NotAvailableYet},
    {261, 261, "Slide", nullptr, NotAvailableYet},
    {262, 262, "(view only)", nullptr, EnabledNever},
    {263, 263, "Transpose", nullptr, NotAvailableYet},
    {264, 266, "(view only)", nullptr, EnabledNever},
    {268, 269, "(view only)", nullptr, EnabledNever},
    {270, 270, "Delete", nullptr, NotAvailableYet},
    {271, 271, "Create Clips", nullptr, NotAvailableYet},
};

} // namespace

COMMAND_GROUP(EditCommandGroup, kRows);
