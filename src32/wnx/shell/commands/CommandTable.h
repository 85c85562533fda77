// One row per command id (or run of ids) of a menu group: what the frame
// does with it and when it is enabled. Each group keeps its rows in a file
// of its own; FindCommandEntry looks an id up in all of them.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

struct CommandEntry
{
    UINT first, last;
    // What the command does, as the menu or key names it.
    const char* action;
    // Null for a command the frame does not run itself (only an active
    // view taking it does anything).
    void (*run)(HWND frame, UINT id);
    // Nonzero when the command may run now.
    int (*enabled)(UINT id);
};

struct CommandGroup
{
    const CommandEntry* entries;
    int count;
};

// The row of id, or null when no group has it.
const CommandEntry* FindCommandEntry(UINT id);

// The groups, each defined in its own file.
extern const CommandGroup FileCommandGroup;
extern const CommandGroup RealtimeCommandGroup;
extern const CommandGroup SelectionCommandGroup;
extern const CommandGroup GotoCommandGroup;
extern const CommandGroup EditCommandGroup;
extern const CommandGroup ClipMenuCommandGroup;
extern const CommandGroup ViewCommandGroup;
extern const CommandGroup InsertCommandGroup;
extern const CommandGroup TrackCommandGroup;
extern const CommandGroup SettingsCommandGroup;
extern const CommandGroup HelpCommandGroup;
extern const CommandGroup WindowCommandGroup;

#define COMMAND_GROUP(name, rows) const CommandGroup name = {rows, static_cast<int>(sizeof rows / sizeof rows[0])}
