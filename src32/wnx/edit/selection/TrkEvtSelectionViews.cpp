// CTrkEvtSelection: the parts that need windows (the open views and the
// Select Some filter's dialog), kept apart from the rest of the selection.
#include "src32/wnx/edit/selection/TrkEvtSelection.h"

#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/filter/EvtFiltDialog.h"
#include "src32/wnx/edit/selection/EvtSel.h"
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

void CTrkEvtSelection::SelectByFilter()
{
    // The user sets the Select Some filter first; Cancel changes nothing.
    if (!EvtFiltDialog(nullptr, 0))
        return;
    // Every selected event that event filter 0 turns away leaves the
    // selection; the range stays.
    for (int i = 0; i < m_entries.GetCount(); ++i)
    {
        CStream* s;
        CEvtSel* e;
        m_entries.GetAt(i, &s, &e);
        e->KeepOnly([s](int k) { return k >= s->GetLength() || matchesFilter(s, k) != 0; });
    }
}
