// Edit menu, editing group: stepping through the undo history and its
// dialog, and the commands that work on the selection through a command
// object kept in that history, built from the command catalogue (grey
// while the catalogue has no command for the id); the ids no menu item
// carries are only for views that take them.
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/commands/CommandTable.h"
#include "src32/wnx/edit/audio/AudioPrompters.h"
#include "src32/wnx/edit/catalogue/CommandCatalogue.h"
#include "src32/wnx/edit/moves/MoveMenuCommands.h"
#include "src32/wnx/edit/clipboard/ClipboardPrompters.h"
#include "src32/wnx/edit/undo/UndoHistory.h"

namespace {

void runUndo(HWND, UINT)
{
    UndoOneStep();
}
void runRedo(HWND, UINT)
{
    RedoOneStep();
}
void runHistory(HWND, UINT)
{
    UndoHistoryDialog();
}
int undoEnabled(UINT)
{
    return CanUndo();
}
int redoEnabled(UINT)
{
    return CanRedo();
}
// Combine: audio in the selection, and only while the transport stands.
int combineEnabled(UINT id)
{
    return EnabledWhenStopped(id) && AudioCommandEnabled(id);
}
int historyEnabled(UINT)
{
    return CanUndo() || CanRedo();
}

const CommandEntry kEditCommandTableRows[] = {
    {221, 221, "Reverse", RunCatalogueCommand, AudioCommandEnabled},
    {222, 222, "(view only)", nullptr, EnabledNever},
    {223, 223, "3dB Louder", RunCatalogueCommand, AudioCommandEnabled},
    {224, 224, "3dB Quieter", RunCatalogueCommand, AudioCommandEnabled},
    {225, 227, "(view only)", nullptr, EnabledNever},
    {228, 228, "Graphic EQ", RunCatalogueCommand, AudioCommandEnabled},
    {229, 230, "(view only)", nullptr, EnabledNever},
    {231, 231, "Split", RunCatalogueCommand, AudioCommandEnabled},
    {232, 232, "Combine", RunCatalogueCommand, combineEnabled},
    {234, 234, "(view only)", nullptr, EnabledNever},
    {251, 251, "Undo", runUndo, undoEnabled},
    {252, 252, "Redo", runRedo, redoEnabled},
    {253, 253, "History", runHistory, historyEnabled},
    {254, 254, "Copy", RunCatalogueCommand, CopyCommandEnabled},
    {255, 255, "Cut", RunCatalogueCommand, EnabledAlways},
    {256, 256, "Paste", RunCatalogueCommand, PasteCommandEnabled},
    {257, 257, "(view only)", nullptr, EnabledNever},
    {258, 258, "Quantize", RunCatalogueCommand, SelectionHoldsEvents},
    {259, 259, "(view only)", nullptr, EnabledNever},
    {260, 260, "Length", RunLengthCommand, SelectionHoldsEvents},
    {261, 261, "Slide", RunSlideCommand, SlideEnabled},
    {262, 262, "(view only)", nullptr, EnabledNever},
    {263, 263, "Transpose", RunTransposeCommand, SelectionHoldsEvents},
    {264, 266, "(view only)", nullptr, EnabledNever},
    {268, 269, "(view only)", nullptr, EnabledNever},
    {270, 270, "Delete", RunCatalogueCommand, EnabledAlways},
    {271, 271, "Create Clips", RunCatalogueCommand, SelectionHoldsEvents},
};

} // namespace

COMMAND_GROUP(EditCommandGroup, kEditCommandTableRows);
