#include "src32/wnx/shell/commands/FrameCommands.h"

#include "src32/wnx/shell/commands/CommandTable.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/effects/command/PlugInCommand.h"
#include "src32/wnx/effects/plugins/PlugInList.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/FrameServices.h"
#include "src32/wnx/shell/loop/MessageLoop.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/tools/ToolsMenu.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/views/ViewRegistry.h"

namespace {

const UINT kKeyboardProgram = 160;
const UINT kFirstTool = 551, kLastTool = 599;
const UINT kFirstPlugIn = 600, kLastPlugIn = 699;
const UINT kAcceleratorCode = 1;

CAppView* ViewTaking(UINT id)
{
    CAppView* view = GetActiveAppView();
    return view && view->HandlesCommand(id) ? view : nullptr;
}

bool IsToolOrPlugIn(UINT id)
{
    return (id >= kFirstTool && id <= kLastTool) || (id >= kFirstPlugIn && id <= kLastPlugIn);
}

} // namespace

int OnFrameCommand(HWND frame, UINT id, HWND, UINT code)
{
    // A long operation waits in the status bar: no command may start
    // beside it.
    if (StatusCancelModeActive())
        return 1;
    // F1 was held over the menu item: its help instead of the command.
    if (MenuHelpPending)
    {
        MenuHelpPending = 0;
        ShowHelpTopic(id);
        return 1;
    }
    if (code == kAcceleratorCode && !IsCommandEnabled(id))
    {
        ::MessageBeep(0);
        return 1;
    }
    HelpContext = id;
    if (CAppView* view = ViewTaking(id))
    {
        view->ExecuteCommand(id);
        return 1;
    }
    if (const CommandEntry* entry = FindCommandEntry(id))
    {
        if (entry->run)
            entry->run(frame, id);
        return 1;
    }
    if (IsToolCommand(id))
    {
        RunTool(GetActiveSelection(), id);
        return 1;
    }
    if (IsPlugInCommand(id))
    {
        RunPlugInCommand(id);
        return 1;
    }
    if (IsToolOrPlugIn(id))
        return 1;
    // A view type's id is its command id; other ids (the MDI windows of
    // the Window menu) are the frame's own.
    if (OpenAppView(static_cast<int>(id)))
        return 1;
    HelpContext = 0;
    return 0;
}

int IsCommandEnabled(UINT id)
{
    // A modal dialog or the wait for playback runs: only the keyboard
    // program may start.
    if (FrameWindow && !::IsWindowEnabled(FrameWindow) && id != kKeyboardProgram)
        return 0;
    if (CAppView* view = ViewTaking(id))
        return view->IsViewCommandEnabled(id);
    if (const CommandEntry* entry = FindCommandEntry(id))
        return entry->enabled(id);
    if (IsToolCommand(id))
        return IsToolEnabled(id, GetActiveSelection(), g_bPlaying != 0) ? 1 : 0;
    if (IsPlugInCommand(id))
        return IsPlugInCommandEnabled(id, GetActiveSelection());
    if (IsToolOrPlugIn(id))
        return 0;
    return 1;
}
