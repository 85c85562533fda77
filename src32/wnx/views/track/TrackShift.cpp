#include "src32/wnx/views/track/TrackShift.h"

#include <vector>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Pauser.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/views/track/TrackNumberingIds.h"
#include "util/strings/ResourceStrings.h"

const char* CCmdTrackShift::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_UNDO_INSERT_TRACK);
}

namespace {

const int kTrackShiftLastSlot = 255;

} // namespace

bool CCmdTrackShift::PassesLastSlot(int first, int count)
{
    if (!CurrentSeq || count <= 0)
        return false;
    CIntToTrackPtrDict* tracks = CurrentSeq->GetTracks();
    for (int i = 0; i < tracks->GetCount(); ++i)
    {
        int number = 0;
        tracks->GetAt(i, &number, nullptr);
        if (number >= first && number + count > kTrackShiftLastSlot)
            return true;
    }
    return false;
}

bool CCmdTrackShift::Shift(int first, int count)
{
    // A track past the last slot would still play and be saved but could
    // never be shown or reached.
    if (!CurrentSeq || PassesLastSlot(first, count))
        return false;
    // The tracks that move, in rising number order (a number above 255 is a
    // track an earlier shift pushed past the last slot).
    std::vector<CTrack*> moving;
    CIntToTrackPtrDict* tracks = CurrentSeq->GetTracks();
    for (int i = 0; i < tracks->GetCount(); ++i)
    {
        int number = 0;
        CTrack* track = nullptr;
        tracks->GetAt(i, &number, &track);
        if (number >= first && track)
            moving.push_back(track);
    }
    if (count < 0)
    {
        // Closing a gap: the slots the first tracks land on must be free.
        if (first + count < 0)
            return false;
        for (int number = first + count; number < first; ++number)
            if (tracks->Lookup(number, nullptr))
                return false;
    }
    CPauser pauser(CurrentSeq);
    if (count <= 0)
        for (CTrack* track : moving)
            track->SetTrackNumber(track->GetTrackNumber() + count);
    else
        for (auto it = moving.rbegin(); it != moving.rend(); ++it)
            (*it)->SetTrackNumber((*it)->GetTrackNumber() + count);
    UpdateAllViews(nullptr, HINT_TRACKS_INSERTED,
                   static_cast<LPARAM>(MAKELONG(static_cast<WORD>(first), static_cast<WORD>(count))));
    m_nState = StateDone;
    return true;
}

bool CCmdTrackShift::Undo()
{
    if (PassesLastSlot(m_nFirst + m_nCount, -m_nCount))
    {
        ErrorBoxId(IDS_RENUMBER_LAST_SLOT_TAKEN);
        return false;
    }
    if (!Shift(m_nFirst + m_nCount, -m_nCount))
        return false;
    m_nState = StateUndone;
    return true;
}

bool CCmdTrackShift::Redo()
{
    if (PassesLastSlot(m_nFirst, m_nCount))
    {
        ErrorBoxId(IDS_RENUMBER_LAST_SLOT_TAKEN);
        return false;
    }
    return Shift(m_nFirst, m_nCount);
}
