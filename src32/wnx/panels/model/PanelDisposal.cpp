#include "src32/wnx/panels/model/PanelDisposal.h"

#include <vector>

#include "src32/wnx/panels/model/PanelModel.h"

namespace {

int g_dispatchDepth = 0;

std::vector<CPanelModel*>& DisposedPanels()
{
    static std::vector<CPanelModel*> panels;
    return panels;
}

} // namespace

PanelDispatch::PanelDispatch()
{
    ++g_dispatchDepth;
}

PanelDispatch::~PanelDispatch()
{
    if (--g_dispatchDepth > 0)
        return;
    // The destructors run outside any dispatch, so a panel that one of
    // them disposes of goes at once.
    std::vector<CPanelModel*> panels;
    panels.swap(DisposedPanels());
    for (CPanelModel* panel : panels)
        delete panel;
}

void DisposePanel(CPanelModel* panel)
{
    if (!panel || IsPanelDisposed(panel))
        return;
    if (g_dispatchDepth == 0)
    {
        delete panel;
        return;
    }
    // What still runs of it sends nothing, and the tracks may go with the
    // song that is being closed.
    panel->MarkDisposed();
    panel->PanelTracks().clear();
    DisposedPanels().push_back(panel);
}

bool IsPanelDisposed(const CPanelModel* panel)
{
    return panel && panel->IsDisposed();
}
