/*
 * Finds the row of a command id by scanning the groups in the order listed. Both ends of a range
 * belong to it, and the first match wins, so an earlier row hides a later one.
 */
#include "src32/wnx/shell/commands/CommandTable.h"

const CommandEntry* FindCommandEntry(UINT id)
{
    static const CommandGroup* const kGroups[] = {
        &FileCommandGroup,    &RealtimeCommandGroup, &SelectionCommandGroup, &GotoCommandGroup,
        &EditCommandGroup,    &ClipMenuCommandGroup, &ViewCommandGroup,      &InsertCommandGroup,
        &TrackCommandGroup,   &SettingsCommandGroup, &HelpCommandGroup,      &WindowCommandGroup};
    for (const CommandGroup* group : kGroups)
        for (int i = 0; i < group->count; ++i)
            if (id >= group->entries[i].first && id <= group->entries[i].last)
                return &group->entries[i];
    return nullptr;
}
