// CTrkEvtSelection: what it takes from the open views (window code, kept
// apart from the rest of the selection).
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViews.h"

void CTrkEvtSelection::SelectActiveViewTracks()
{
    // The track view keeps the selection itself.
    if (!ActiveViewWindow || ActiveViewWindow == TrackViewWindow)
        return;
    CAppView* view = GetActiveAppView();
    if (!view)
        return;
    CSet<int> numbers;
    view->GetSelectedTrackNumbers(0, &numbers);
    selectWholeTracks(numbers);
}
