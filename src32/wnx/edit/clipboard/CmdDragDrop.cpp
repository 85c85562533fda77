/*
 * Turns a finished drag into a cut or copy followed by a paste, held together as one undoable
 * action. DragDropSelection first works out destination tracks, start and span without changing
 * the song, then fills the clipboard song and pastes from it. The drop object carries what
 * outlives the call: the child commands, the track map they borrow, the dragged sample range and
 * the numbers of the tracks affected. Undo and Redo replay the children and then use those numbers
 * to refresh the views. A failure after the drop object exists goes through failDrop, so a
 * half-done drop is taken back.
 */
#include "src32/wnx/edit/clipboard/CmdDragDrop.h"

#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/actions/UndoComposite.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/clipboard/CmdCopy.h"
#include "src32/wnx/edit/clipboard/CmdCutOrDelete.h"
#include "src32/wnx/edit/clipboard/CmdPaste.h"
#include "src32/wnx/edit/clipboard/DragDropOptions.h"
#include "src32/wnx/edit/clipboard/WholeCopiedStreams.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

// The tracks of every clip of song that shares events with a clip of track.
void addLinkedTracks(CSeq* song, int number, CSet<int>& tracks)
{
    CTrack* track = nullptr;
    // A number without a track adds nothing, so destinations that do not exist yet can be passed
    // in.
    if (!song->GetTracks()->Lookup(number, &track) || !track)
        return;
    for (int s = 0; s < track->GetStreams()->GetCount(); ++s)
    {
        const CStreamPtrSet& siblings = track->GetStreams()->GetAt(s)->GetSiblings();
        for (int k = 0; k < siblings.GetCount(); ++k)
        {
            CStream* sibling = siblings.GetAt(k);
            // Siblings can belong to another song, and their track numbers would mean nothing
            // here, so only those of this song with a parent track count.
            if (sibling->GetParentSeq() == song && sibling->GetParentTrack())
                tracks.Include(sibling->GetParentTrack()->GetTrackNumber());
        }
    }
}

HWND activeChild()
{
    return MdiClientWindow ? reinterpret_cast<HWND>(::SendMessageA(MdiClientWindow, WM_MDIGETACTIVE, 0, 0))
                           : FrameWindow;
}

// Undoes what the drop holds and deletes it; the drop's answer is 0.
int failDrop(CCmdDragDrop* drop)
{
    // Children already in the composite, such as a finished cut, are reversed before the delete.
    // The caller must not touch the drop afterwards.
    drop->m_composite->UndoAndClear();
    delete drop;
    return 0;
}

} // namespace

CCmdDragDrop::CCmdDragDrop(bool copy)
    : m_composite(new CUndoComposite(copy ? IDS_UNDO_DRAG_COPY : IDS_UNDO_DRAG_MOVE)), m_tracks(16)
{
}

CCmdDragDrop::~CCmdDragDrop()
{
    // The composite goes first because the paste inside it points at m_trackMap without owning it.
    delete m_composite;
    delete m_trackMap;
}

const char* CCmdDragDrop::GetName()
{
    return m_composite->GetName();
}

bool CCmdDragDrop::CanUndo()
{
    return m_composite->CanUndo();
}

bool CCmdDragDrop::CanRedo()
{
    return m_composite->CanRedo();
}

bool CCmdDragDrop::Undo()
{
    const bool result = m_composite->Undo();
    if (CTrkEvtSelection* selection = GetActiveSelection())
    {
        // The range is restored in samples and the ticks are derived from it, so the sync has to
        // follow the set.
        selection->SetSampleRange(m_fromSample, m_thruSample);
        selection->SyncTicksFromSamples();
    }
    NotifyDragDropTracks(this);
    return result;
}

bool CCmdDragDrop::Redo()
{
    const bool result = m_composite->Redo();
    NotifyDragDropTracks(this);
    return result;
}

// Works from numbers rather than track pointers, because an undo or redo can make a track appear
// or vanish. Tracks that are gone are announced in a first pass, before any view is told to redraw
// the events of those that remain.
void NotifyDragDropTracks(CCmdDragDrop* drop)
{
    CSeq* song = CurrentSeq;
    if (!song)
        return;
    for (int i = 0; i < drop->m_tracks.GetCount(); ++i)
    {
        CTrack* track = nullptr;
        const int number = drop->m_tracks.GetAt(i);
        if (!song->GetTracks()->Lookup(number, &track) || !track)
            UpdateAllViews(nullptr, HINT_TRACK_REMOVED, number);
    }
    for (int i = 0; i < drop->m_tracks.GetCount(); ++i)
    {
        CTrack* track = nullptr;
        const int number = drop->m_tracks.GetAt(i);
        if (!song->GetTracks()->Lookup(number, &track) || !track)
            continue;
        bool created = false;
        EnsureTrack(number, true, &created);
        UpdateAllViews(nullptr, HINT_TRACK_EVENTS, number);
    }
    NotifySelectionChanged(nullptr);
}

// The order of the stages matters: the options are settled, the tracks mapped and the place
// computed before the clipboard or the song is touched. Then the material is cut or copied,
// pasted, and the selection moved onto it. The undo entry is added last, when both children have
// succeeded.
int DragDropSelection(CTrkEvtSelection* selection, CIntToTrackPtrDict* trackList, long timeDelta, int trackDelta,
                      int transposition, int flags)
{
    CSeq* song = selection ? selection->GetSeq() : nullptr;
    if (!song)
        return 0;
    if (DragDropOptions.notLoaded)
    {
        TransferDragDropOptions(0);
        DragDropOptions.notLoaded = false;
    }
    const bool copy = (flags & DragDropCopy) != 0;
    // Asked before the drop object exists, so a cancel has nothing to clean up.
    if (DragDropOptions.askEveryTime && !DragDropOptionsDialog(activeChild(), copy ? 1 : 0, transposition != 0))
        return 0;

    CWaitCursor wait;
    CCmdDragDrop* drop = new CCmdDragDrop(copy);
    if (trackList)
        drop->m_trackMap = new CDict<int, int>(16);
    // Saved now because the paste resets the live selection's range to zero in its Prepare. Undo
    // needs these values later as well.
    drop->m_fromSample = selection->GetFromSample();
    drop->m_thruSample = selection->GetThruSample();
    const long from = selection->GetFrom();
    const long thru = selection->GetThru();
    const bool intoExisting = (flags & DragDropNewClips) == 0;

    // Where each selected track goes.
    int firstDestination = -1;
    const int count = trackList ? trackList->GetCount() : song->GetTracks()->GetCount();
    for (int i = 0; i < count; ++i)
    {
        int number = 0;
        CTrack* track = nullptr;
        if (trackList)
            trackList->GetAt(i, &number, &track);
        else
            song->GetTracks()->GetAt(i, &number, &track);
        if (!selection->CheckTrackSelected(number, 0))
            continue;
        // Without a list the delta is added to the track number. With one it counts rows, so the
        // shift in numbers varies: for rows holding tracks 5, 2, 9 and a delta of 1, track 5 goes
        // to 2 and track 2 goes to 9. That is why a map is kept instead of a single offset.
        int destination = number + trackDelta;
        if (trackList)
        {
            const int row = i + trackDelta;
            // One selected track falling off the list fails the whole drop; in the example above,
            // track 9 would need row 3 of 3.
            if (row < 0 || row >= trackList->GetCount())
                return failDrop(drop);
            CTrack* target = nullptr;
            trackList->GetAt(row, &destination, &target);
            drop->m_trackMap->Add(number, destination);
        }
        // When there is no map, the paste lines up the clipboard's first track with this number
        // and shifts the others equally.
        if (firstDestination < 0)
            firstDestination = destination;
        drop->m_tracks.Include(number);
        drop->m_tracks.Include(destination);
        addLinkedTracks(song, number, drop->m_tracks);
        // Events pasted into an existing clip also show up in the clips linked to it, so their
        // tracks need a refresh too. New clips leave the destination's old clips alone.
        if (intoExisting)
            addLinkedTracks(song, destination, drop->m_tracks);
    }
    // Still -1 when no track was selected. The upper bound matches the one pasteEvents enforces.
    if (firstDestination < 0 || firstDestination > 255)
        return failDrop(drop);

    // Place and span.
    const int behavior = static_cast<int>(DragDropOptions.dropBehavior);
    const bool align = behavior != CCmdPaste::Blend && DragDropOptions.measureAlign;
    bool samples = (flags & DragDropSamples) != 0;
    long start = 0, span = 0;
    if (!align && samples)
    {
        // Sample drags keep sample precision: a range of 44100 to 88200 dragged by 22050 starts at
        // 66150 with a span of 44100.
        start = timeDelta + drop->m_fromSample;
        span = drop->m_thruSample - drop->m_fromSample;
    }
    else
    {
        // Measure alignment works in ticks, so the delta is converted and the flag cleared. The
        // clipboard writer, the paste and the final range all follow that flag and must agree on
        // the unit.
        if (samples)
        {
            timeDelta = song->GetTempoMap()->Sample2Tick(timeDelta, CAudTransport::GetSampleRate());
            samples = false;
        }
        start = timeDelta + from;
        span = thru - from;
        if (align)
            span = MeasureRoundedLength(song, start, span);
    }
    // Nothing has been cut or pasted yet, so refusing a place before time zero leaves the song as
    // it was.
    if (start < 0)
        return failDrop(drop);

    // pasteClip looks clips up in this set, so entries from an earlier copy must not linger.
    WholeCopiedStreams().RemoveAll();
    const bool splitAudio = DragDropOptions.splitAudio != 0;
    if (copy)
    {
        CCmdCopy copier;
        copier.m_tempos = copier.m_meters = copier.m_markers = false;
        copier.m_splitAudio = splitAudio;
        // Linked clips share their events, so transposing a linked copy would change the
        // original's notes too.
        copier.m_linkedClips = DragDropOptions.linkedClipsWhenPossible && transposition == 0;
        copier.GetWriter().m_trackFilter = drop->m_trackMap;
        copier.GetWriter().m_recordWholeClips = true;
        copier.GetWriter().m_placeBySamples = samples;
        if (!copier.Execute(selection))
            return failDrop(drop);
    }
    else
    {
        // Unlike the copier, the cut changes the song, so it lives on the heap and passes to the
        // composite. It is added before the paste, so undo removes the pasted material first and
        // then restores the source.
        CCmdCut* cut = new CCmdCut;
        cut->m_tempos = cut->m_meters = cut->m_markers = false;
        cut->m_splitAudio = splitAudio;
        cut->GetWriter().m_trackFilter = drop->m_trackMap;
        cut->GetWriter().m_recordWholeClips = true;
        cut->GetWriter().m_placeBySamples = samples;
        if (!cut->Execute(selection) || !drop->m_composite->Add(cut))
        {
            // A cut that ran but could not be kept is taken back at once.
            if (cut->CanUndo())
                cut->Undo();
            delete cut;
            return failDrop(drop);
        }
    }

    if (IsClipboardSongAvailable())
    {
        CCmdPaste* paste = new CCmdPaste;
        paste->m_prompt = false;
        paste->m_timeUnit = samples ? 1 : 0;
        paste->m_start = start;
        paste->m_startTrack = firstDestination;
        paste->m_existing = behavior;
        paste->m_splitAudio = splitAudio;
        paste->m_align = align;
        paste->m_interval = span;
        paste->m_intoExisting = intoExisting;
        paste->m_tempos = paste->m_meters = paste->m_markers = false;
        paste->m_chromatic = (flags & DragDropChromatic) != 0;
        paste->m_transposition = transposition;
        // Borrowed: the drop owns the map and outlives the paste.
        paste->m_trackMap = drop->m_trackMap;
        if (!paste->ExecuteSelectingResult(selection) || !drop->m_composite->Add(paste))
        {
            if (paste->CanUndo())
                paste->Undo();
            delete paste;
            return failDrop(drop);
        }
        // The selection's range follows the moved material.
        const long rate = CAudTransport::GetSampleRate();
        const CTempoMap* tempos = song->GetTempoMap();
        if (samples)
            selection->SetSampleRange(timeDelta + drop->m_fromSample, timeDelta + drop->m_thruSample);
        else
        {
            // Converting a sample position to ticks and back can lose part of a tick. If
            // thruSample is 1000 and the round trip gives 990, the 10 lost samples are added to
            // the new end. The end itself is taken from the tick after thru, so the last tick is
            // covered in full.
            const long widen = drop->m_thruSample - tempos->Tick2Sample(tempos->Sample2Tick(drop->m_thruSample, rate), rate);
            selection->SetSampleRange(tempos->Tick2Sample(timeDelta + from, rate),
                                      tempos->Tick2Sample(timeDelta + thru + 1, rate) + widen);
        }
        selection->SyncTicksFromSamples();
    }

    // A refused action still belongs to this function, so failDrop deletes it. Once accepted, it
    // must not be deleted here.
    if (!AddUndoAction(drop))
        return failDrop(drop);
    NotifyDragDropTracks(drop);
    return 1;
}
