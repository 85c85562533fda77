// The identity of every command class of the main program as the rest of
// the program sees it: the menu id the frame builds it for, the class, its
// script name, and the name the Undo menu and the history list show. A row
// whose menu command the frame runs through the catalogue carries the
// function that builds and prompts its command; the others (commands the
// frame runs through entries of their own, such as Slide, Transpose,
// Length and the track properties, and classes no menu item builds) carry
// none, and the catalogue runs nothing for them.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/edit/script/ScriptArgs.h"
#include "src32/wnx/edit/undo/UndoAction.h"

class CTrkEvtSelection;

// Builds the command, runs its Prompt on the selection and gives it back
// when it is done and can be undone; otherwise it deletes it and answers
// null (PromptCommand below does exactly this for a command class).
typedef CUndoAction* (*CommandPrompter)(CTrkEvtSelection* selection);

struct CatalogueEntry
{
    int id;                  // menu command id; -1 for none
    const char* className;
    const char* scriptName;  // what GetScriptName answers ("" for none)
    int undoNameId;          // string id of the undo name, or 0
    const char* undoName;    // a fixed undo name for an id without menu item, or null
    CommandPrompter prompt;  // null where the catalogue does not run the command
    // The older built-in that builds the same command, taking the time
    // range and the event-filter switch before the command's own values
    // (null for none).
    const char* scriptAlias = nullptr;
};

// The row of a menu id, or null.
const CatalogueEntry* FindCatalogueEntry(int id);
// The row of a class name, or null.
const CatalogueEntry* FindCatalogueClass(const char* className);
// The row whose script name or older alias is builtin (exact case), or
// null.
const CatalogueEntry* FindCatalogueScript(const char* builtin);
int GetCatalogueCount();
const CatalogueEntry* GetCatalogueEntry(int index);

// The undo name of the command of a menu id: its row's string or fixed
// name, else the frame menu's cleaned text of the id.
const char* CatalogueUndoName(int id);

// The frame's use of the catalogue: building, prompting and recording an
// id's command on the active selection (nothing for a row without a
// prompter, or an id without a row).
void RunCatalogueCommand(HWND frame, UINT id);

// A command built for a row: prompted on the selection; kept when done
// and undoable, else deleted.
template <class Command>
CUndoAction* PromptCommand(Command* command, CTrkEvtSelection* selection)
{
    if (!command)
        return nullptr;
    if (command->Prompt(selection) && command->CanUndo())
        return command;
    delete command;
    return nullptr;
}

// Recorded in the undo history when done, else deleted (also when the
// history refuses it).
void RecordOrDeleteCommand(CUndoAction* command);

// The menu's run of a command: prompted on the active selection and
// recorded when done; nothing without a selection.
void RunPrompterOnActiveSelection(CommandPrompter prompt);
template <class Command>
void RunCommandOnActiveSelection()
{
    RunPrompterOnActiveSelection(
        [](CTrkEvtSelection* selection) -> CUndoAction* { return PromptCommand(new Command, selection); });
}

// A command run by a script built-in: a null command is script error 7
// ("Out of memory"); its RunFromScript runs on the selection with the
// arguments; then it goes to the undo history when it is done, and is
// deleted otherwise. The script value of RunFromScript is returned.
template <class Command>
ScriptValue RunScriptCommand(CTrkEvtSelection* selection, Command* command, const IScriptArgs& args)
{
    if (!command)
        throw CScriptError(ScriptErrorOutOfMemory);
    ScriptValue result;
    try
    {
        result = command->RunFromScript(selection, args);
    }
    catch (...)
    {
        delete command;
        throw;
    }
    if (command->CanUndo())
        RecordOrDeleteCommand(command);
    else
        delete command;
    return result;
}
