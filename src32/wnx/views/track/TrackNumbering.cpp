#include "src32/wnx/views/track/TrackNumbering.h"

#include <new>
#include <vector>

#include "seqeng/model/audio/AudioRecordMapper.h"
#include "src32/wnx/edit/actions/StatedUndoAction.h"
#include "src32/wnx/edit/actions/UndoComposite.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tracks/CmdTrackKill.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/views/track/MoveTrack.h"
#include "src32/wnx/views/track/TrackInputRouting.h"
#include "src32/wnx/views/track/TrackNumberingIds.h"
#include "src32/wnx/views/track/TrackShift.h"

namespace {

const int kLastSlot = 255;

// Insert and Delete work on a slot of the current song, never while the
// transport plays (a beep then).
bool mayRenumberAt(int track)
{
    if (g_bPlaying)
    {
        ::MessageBeep(static_cast<UINT>(-1));
        return false;
    }
    return CurrentSeq && track >= 0 && track <= kLastSlot;
}

// The kill step of "Delete Track": the selection gets the track, and the
// kill removes every track the selection holds. False (nothing changed)
// when the kill cannot be made, run or added.
bool killSelectedTracks(CUndoComposite* composite, int track)
{
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection)
        return false;
    // A track made after the selection is not yet in its scope.
    selection->AddTrackToScope(track);
    selection->SelectTrack(track, 1);
    LoadSelectedTracksFromView(ActiveViewWindow);
    CCmdTrackKill* kill = new (std::nothrow) CCmdTrackKill;
    if (!kill)
        return false;
    if (!kill->Prompt(selection))
    {
        delete kill;
        return false;
    }
    if (!composite->Add(kill))
    {
        kill->Undo();
        delete kill;
        return false;
    }
    selection->SelectNone();
    NotifySelectionChanged(nullptr);
    return true;
}

// "Delete Track": the kill of the selected tracks, then the shift that
// closes the gap. Undo reopens the gap before it brings the tracks back, so
// it is refused whole, with a message, while that would push a track past
// the last slot: the tracks brought back would otherwise land on numbers
// the gap no longer frees.
class CDeleteTrackStep : public CUndoComposite
{
public:
    explicit CDeleteTrackStep(int track) : CUndoComposite(IDS_UNDO_DELETE_TRACK), m_nTrack(track) {}

    bool Undo() override
    {
        if (CCmdTrackShift::PassesLastSlot(m_nTrack, 1))
        {
            ErrorBoxId(IDS_RENUMBER_LAST_SLOT_TAKEN);
            return false;
        }
        return CUndoComposite::Undo();
    }

private:
    int m_nTrack;
};

// Inputs that record into a number the song has no track for any more.
void unrouteInputsWithoutTrack()
{
    std::vector<int> orphans;
    const CIntToIntDict& routes = CAudioRecordMapper::m_map;
    for (int i = 0; i < routes.GetCount(); ++i)
    {
        int input = 0, track = -1;
        routes.GetAt(i, &input, &track);
        if (track >= 0 && !LookupTrack(CurrentSeq, track))
            orphans.push_back(track);
    }
    for (int track : orphans)
        RouteInputToTrack(track, -1);
}

} // namespace

bool MoveTrackTo(int from, int to)
{
    short table[CMoveTrack::kSlots];
    if (!CMoveTrack::MakeMoveTable(from, to, table))
        return false;
    CMoveTrack* move = new (std::nothrow) CMoveTrack(table);
    if (!move)
        return false;
    if (!move->Apply(table))
    {
        delete move;
        return false;
    }
    return RecordOrTakeBack(move);
}

void InsertTrackAt(int track)
{
    if (!mayRenumberAt(track))
        return;
    // The shift would push that track past the last slot, where it would
    // still play and be saved but could never be shown or reached.
    if (LookupTrack(CurrentSeq, kLastSlot))
    {
        ErrorBoxId(IDS_INSERT_TRACK_LAST_SLOT_TAKEN);
        return;
    }
    CCmdTrackShift* shift = new (std::nothrow) CCmdTrackShift(track, 1);
    if (!shift)
        return;
    if (!shift->Shift(track, 1) || !shift->CanUndo())
    {
        delete shift;
        return;
    }
    RecordOrTakeBack(shift);
}

void DeleteTrackAt(int track)
{
    if (!mayRenumberAt(track))
        return;
    CUndoComposite* composite = new (std::nothrow) CDeleteTrackStep(track);
    if (!composite)
        return;
    if (LookupTrack(CurrentSeq, track) && !killSelectedTracks(composite, track))
    {
        composite->UndoAndClear();
        delete composite;
        return;
    }
    CCmdTrackShift* shift = new (std::nothrow) CCmdTrackShift(track + 1, -1);
    bool shifted = shift && shift->Shift(track + 1, -1);
    if (!shifted || !composite->Add(shift))
    {
        if (shifted)
            shift->Undo();
        delete shift;
        composite->UndoAndClear();
        delete composite;
        return;
    }
    // A step the history cannot hold is taken back whole: removed tracks
    // without a way back would be lost.
    if (!AddUndoAction(composite))
    {
        composite->Undo();
        delete composite;
        ErrorBoxId(IDS_DELETE_TRACK_NOT_RECORDED);
        return;
    }
    unrouteInputsWithoutTrack();
}
