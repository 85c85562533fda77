#include "src32/wnx/edit/tracks/TrackKillWipeMenu.h"

#include "src32/wnx/edit/catalogue/CommandCatalogue.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tracks/CmdTrackKill.h"
#include "src32/wnx/edit/tracks/CmdTrackWipe.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

template <class Command>
void run()
{
    CTrkEvtSelection* selection = GetActiveSelection();
    if (selection)
        RecordOrDeleteCommand(PromptCommand(new Command, selection));
}

} // namespace

void RunTrackKillCommand(HWND, UINT)
{
    run<CCmdTrackKill>();
}

void RunTrackWipeCommand(HWND, UINT)
{
    run<CCmdTrackWipe>();
}
