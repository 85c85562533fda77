#include "src32/wnx/edit/moves/MoveMenuCommands.h"

#include "src32/wnx/edit/catalogue/CommandCatalogue.h"
#include "src32/wnx/edit/moves/CmdLength.h"
#include "src32/wnx/edit/moves/CmdSlide.h"
#include "src32/wnx/edit/moves/CmdTranspose.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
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

void RunSlideCommand(HWND, UINT)
{
    run<CCmdSlide>();
}

void RunTransposeCommand(HWND, UINT)
{
    run<CCmdTranspose>();
}

void RunLengthCommand(HWND, UINT)
{
    run<CCmdLength>();
}

int SlideEnabled(UINT)
{
    CTrkEvtSelection* selection = GetActiveSelection();
    return selection && (selection->HasEvents() || selection->HasMarkers()) ? 1 : 0;
}

int SelectionHoldsEvents(UINT)
{
    CTrkEvtSelection* selection = GetActiveSelection();
    return selection && selection->HasEvents() ? 1 : 0;
}
