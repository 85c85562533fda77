/*
 * Ties each command's menu id to its class, script name, undo name and, for some, the function
 * that prompts it, in one constant table searched from the top. A menu command goes from
 * RunCatalogueCommand through its row's prompter to RecordOrDeleteCommand, which hands the result
 * to the undo history or deletes it. Undo captions come from the same rows, with the menu text as
 * the last resort. Lookups return pointers into the static table, so callers must not free them.
 */
#include "src32/wnx/edit/catalogue/CommandCatalogue.h"

#include <cstring>

#include "src32/wnx/edit/audio/AudioPrompters.h"
#include "src32/wnx/edit/audio/CmdAudMixdown.h"
#include "src32/wnx/edit/clipboard/ClipboardPrompters.h"
#include "src32/wnx/edit/clips/CmdCreateClips.h"
#include "src32/wnx/edit/controllers/CmdInsertControllers.h"
#include "src32/wnx/edit/quantize/CmdQuantize.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "util/strings/ResourceStrings.h"

namespace {

// One row per concrete command class, and per class of the other
// subsystems on the same base that has an undo name of its own.
// clang-format off
const CatalogueEntry kCatalogue[] = {
    {254, "CCmdCopy", "EditCopy40", 0, nullptr, PromptCopyCommand},
    {255, "CCmdCut", "EditCut40", 0, nullptr, PromptCutCommand},
    {270, "CCmdDelete", "EditDelete40", 0, nullptr, PromptDeleteCommand},
    {256, "CCmdPaste", "EditPaste40", 0, nullptr, PromptPasteCommand},
    {261, "CCmdSlide", "EditSlide40", 0, nullptr, nullptr},
    {263, "CCmdTranspose", "EditTranspose40", 0, nullptr, nullptr},
    {260, "CCmdLength", "EditLength40", 0, nullptr, nullptr},
    {258, "CCmdQuantize", "EditQuantize40", 0, nullptr, PromptQuantizeCommand, "EditQuantize"},
    {355, "CCmdInsertControllers", "EditControlFill", 0, nullptr, PromptInsertControllersCommand},
    {271, "CCmdCreateClips", "", 0, nullptr, PromptCreateClipsCommand},
    {872, "CCmdSplitStreams", "", IDS_UNDO_SPLIT_CLIPS, nullptr, nullptr},
    {873, "CCmdMergeStreams", "", IDS_UNDO_COMBINE_CLIPS, nullptr, nullptr},
    {877, "CCmdUnlinkClips", "", IDS_UNDO_CLIP_PROPERTIES, nullptr, nullptr},
    {-1, "CCmdSlideOrWipe", "", 0, nullptr, nullptr},
    {371, "CCmdTrackName", "", 0, nullptr, nullptr},
    {372, "CCmdTrackMute", "", 0, nullptr, nullptr},
    {373, "CCmdTrackArchive", "", 0, nullptr, nullptr},
    {375, "CCmdTrackTimePlus", "", 0, nullptr, nullptr},
    {376, "CCmdTrackKeyPlus", "", 0, nullptr, nullptr},
    {377, "CCmdTrackVelPlus", "", 0, nullptr, nullptr},
    {379, "CCmdTrackPort", "", 0, nullptr, nullptr},
    {380, "CCmdTrackChan", "", 0, nullptr, nullptr},
    {381, "CCmdTrackBank", "", 0, nullptr, nullptr},
    {382, "CCmdTrackPatch", "", 0, nullptr, nullptr},
    {383, "CCmdTrackVolume", "", 0, nullptr, nullptr},
    {384, "CCmdTrackPan", "", 0, nullptr, nullptr},
    {386, "CCmdTrackKill", "", 0, nullptr, nullptr},
    {387, "CCmdTrackWipe", "", 0, nullptr, nullptr},
    {221, "CCmdAudReverse", "", 0, nullptr, PromptAudReverse},
    {223, "CCmdAudLouder", "", 0, nullptr, PromptAudLouder},
    {224, "CCmdAudSofter", "", 0, nullptr, PromptAudSofter},
    {228, "CCmdAudGraphEq", "", 0, nullptr, PromptAudGraphEq},
    {231, "CCmdAudSplitEvents", "", 0, "Split", PromptAudSplit},
    {232, "CCmdAudJoinEvents", "", 0, nullptr, PromptAudJoin},
    // No menu item: reached through the control panels' bindings.
    {123, "CCmdAudMixdown", "", 0, "Mixdown Audio", PromptAudMixdown},
    {-1, "CCmdAudDrawVolume", "", IDS_UNDO_DRAW_AUDIO_VOLUME, nullptr, nullptr},
    {0, "CCmdQslForEachEvent", "forEachEvent", 0, "QSL (forEachEvent)", nullptr},
    {-1, "CCmdWidgetSnapShot", "", IDS_UNDO_FADER_SNAPSHOT, nullptr, nullptr},
    {-1, "CCmdWidgetRecord", "", IDS_UNDO_RECORDING, nullptr, nullptr},
    // Track sorting has an id but no main-menu item.
    {388, "CSortTracks", "", 0, "Sort Tracks", nullptr},
};
// clang-format on

const int kCount = static_cast<int>(sizeof kCatalogue / sizeof kCatalogue[0]);

} // namespace

const CatalogueEntry* FindCatalogueEntry(int id)
{
    // Rows without a menu id hold -1, so a search for -1 would answer the first of them,
    // CCmdSlideOrWipe. Id 0 passes, because the forEachEvent row uses it.
    if (id < 0)
        return nullptr;
    for (const CatalogueEntry& entry : kCatalogue)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

const CatalogueEntry* FindCatalogueClass(const char* className)
{
    // A null name matches no row; it is tested first because strcmp cannot take null.
    for (const CatalogueEntry& entry : kCatalogue)
        if (className && std::strcmp(entry.className, className) == 0)
            return &entry;
    return nullptr;
}

const CatalogueEntry* FindCatalogueScript(const char* builtin)
{
    // Many rows have an empty script name, so without this test "" would find CCmdCreateClips, the
    // first such row.
    if (!builtin || !*builtin)
        return nullptr;
    // Either name leads to the same row: "EditQuantize40" matches by script name and
    // "EditQuantize" by alias, both giving id 258.
    for (const CatalogueEntry& entry : kCatalogue)
        if (std::strcmp(entry.scriptName, builtin) == 0 ||
            (entry.scriptAlias && std::strcmp(entry.scriptAlias, builtin) == 0))
            return &entry;
    return nullptr;
}

int GetCatalogueCount()
{
    return kCount;
}

const CatalogueEntry* GetCatalogueEntry(int index)
{
    // The index is a table position from 0 to kCount - 1, not a menu id; anything else gives null.
    return index >= 0 && index < kCount ? &kCatalogue[index] : nullptr;
}

const char* CatalogueUndoName(int id)
{
    const CatalogueEntry* entry = FindCatalogueEntry(id);
    // A string id wins over a fixed name: 872 loads IDS_UNDO_SPLIT_CLIPS, 231 gives "Split", and
    // 254, which has neither, falls through to its menu text.
    if (entry && entry->undoNameId)
        return LoadStringPtr(g_hInstance, entry->undoNameId);
    if (entry && entry->undoName)
        return entry->undoName;
    return GetCommandMenuText(static_cast<UINT>(id));
}

void RecordOrDeleteCommand(CUndoAction* command)
{
    // A nonzero answer from AddUndoAction means the history has taken the command; on zero it is
    // still ours to delete. Null is what a prompter answers when nothing is to be recorded.
    if (command && !AddUndoAction(command))
        delete command;
}

void RunPrompterOnActiveSelection(CommandPrompter prompt)
{
    // Without a selection the prompter is not called at all.
    if (CTrkEvtSelection* selection = GetActiveSelection())
        RecordOrDeleteCommand(prompt(selection));
}

void RunCatalogueCommand(HWND, UINT id)
{
    const CatalogueEntry* entry = FindCatalogueEntry(static_cast<int>(id));
    // Rows with a null prompter, such as 261, do nothing here. The active selection is handed on
    // untested, so a prompter listed in the table has to accept null.
    if (entry && entry->prompt)
        RecordOrDeleteCommand(entry->prompt(GetActiveSelection()));
}
