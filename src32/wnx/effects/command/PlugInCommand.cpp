/*
 * Turns a menu id into an offline run of the plug-in's filter. The filter object stays in the
 * plug-in entry after the command is gone, so later runs use the same one.
 */
#include "src32/wnx/effects/command/PlugInCommand.h"

#include <objbase.h>

#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/effects/command/CmdAudAMFilter.h"
#include "src32/wnx/effects/plugins/PlugInList.h"
#include "src32/wnx/shell/views/AppViews.h"

int CreatePlugInCommand(CPlugIn& plugIn, UINT id, CCommand** command)
{
    *command = nullptr;
    if (!IsEqualIID(plugIn.m_iid, kPlugInFilterIid))
        return 0;
    if (!plugIn.m_pFilter &&
        FAILED(::CoCreateInstance(plugIn.m_clsid, nullptr, CLSCTX_INPROC_SERVER, plugIn.m_iid,
                                  reinterpret_cast<void**>(&plugIn.m_pFilter))))
    {
        // A null entry makes the next run try again.
        plugIn.m_pFilter = nullptr;
        return 0;
    }
    *command = new CCmdAudAMFilter(plugIn.m_pFilter, plugIn.m_clsid, id);
    return 1;
}

int RunPlugInCommandOn(UINT id, CSelection* selection)
{
    CPlugIn* plugIn = GetPlugInOfCommand(id);
    CCommand* command = nullptr;
    if (!plugIn || !selection || !CreatePlugInCommand(*plugIn, id, &command))
        return 0;
    // The undo history has the command only when it is done and was accepted; otherwise it is
    // still ours to delete.
    if (command->Prompt(selection) && command->GetState() == CCommand::StateDone && AddUndoAction(command))
        return 1;
    delete command;
    return 0;
}

void RunPlugInCommand(UINT id)
{
    RunPlugInCommandOn(id, GetActiveSelection());
}
