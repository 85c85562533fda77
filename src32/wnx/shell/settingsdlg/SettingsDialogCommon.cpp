// What the settings dialogs share: their owner, the menu's call of the
// script forms and the count of song changes.
#include "src32/wnx/shell/settingsdlg/SettingsDialogs.h"

#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"

HWND SettingsDialogOwner()
{
    return MessageOwner();
}

void ShowSettingsDialog(ScriptValue (*operation)(int, const IScriptArgs&))
{
    // The menu's call is a script call of one item: the built-in alone.
    const CScriptArgVector builtIn({ScriptValue()});
    try
    {
        operation(1, builtIn);
    }
    catch (const CScriptError&)
    {
        // Only script calls raise script errors; a dialog never does.
    }
}

void CountSongChange()
{
    if (ChangeCounter++ == 0)
        UpdateFrameTitle();
}
