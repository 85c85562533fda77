/*
 * Ties a view's place in LiveViews to the life of the object, and turns the tracks a view works on
 * into song track numbers.
 */
#include "src32/wnx/shell/views/AppView.h"

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/views/AppViews.h"

CSet<CAppView*> LiveViews;

CAppView::CAppView()
{
    LiveViews.Include(this);
}

CAppView::~CAppView()
{
    LiveViews.Remove(this);
}

int CAppView::GetSelectedTrackNumbers(int, CSet<int>* numbers)
{
    CSet<CTrack*> tracks;
    if (!CollectTracks(1, &tracks))
    {
        // CollectTracks returning 0 means the view has no tracks to offer. The self test keeps the
        // track view from being asked twice.
        CAppView* trackView = GetTrackAppView();
        if (trackView && trackView != this)
            trackView->CollectTracks(1, &tracks);
    }
    // Without a song, numbers is left as it came in and the call still returns 1.
    if (!CurrentSeq)
        return 1;
    // A track's number is its key in the song.
    const CIntToTrackPtrDict* songTracks = CurrentSeq->GetTracks();
    for (int i = 0; i < songTracks->GetCount(); ++i)
    {
        int number = 0;
        CTrack* track = nullptr;
        songTracks->GetAt(i, &number, &track);
        if (tracks.Contains(track))
            numbers->Include(number);
    }
    return 1;
}
