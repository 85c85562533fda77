// Drag and drop of the selection: a copy or a cut into the clipboard song
// and a paste at the drop place, kept as one undo entry ("Drag Move" or
// "Drag Copy"). Views call DragDropSelection when a drag ends.
#pragma once

#include "util/containers/TypedDict.h"
#include "util/containers/TypedSet.h"
#include "src32/wnx/edit/undo/UndoAction.h"

class CIntToTrackPtrDict;
class CTrkEvtSelection;
class CUndoComposite;

class CCmdDragDrop : public CUndoAction
{
public:
    explicit CCmdDragDrop(bool copy);
    ~CCmdDragDrop() override;

    const char* GetName() override;
    bool CanUndo() override;
    bool CanRedo() override;
    // The children last first; then the selection's range returns to the
    // dragged range and the views hear of every track the drop touched.
    bool Undo() override;
    bool Redo() override;

    CUndoComposite* m_composite = nullptr;
    CDict<int, int>* m_trackMap = nullptr;
    long m_fromSample = 0;
    long m_thruSample = 0;
    CSet<int> m_tracks;

private:
    CCmdDragDrop(const CCmdDragDrop&) = delete;
    CCmdDragDrop& operator=(const CCmdDragDrop&) = delete;
};

enum DragDropFlags
{
    DragDropCopy = 1,       // else a move
    DragDropSamples = 2,    // the time delta is in samples, else ticks
    DragDropNewClips = 4,   // paste as new clips, else into existing clips
    DragDropChromatic = 8   // the transposition is in semitones, else scale steps
};

// Moves or copies the selection by timeDelta and trackDelta (rows of
// trackList, or track numbers without one), transposing dragged notes;
// 1 when the drop was done and recorded. trackList: track number -> track
// in the calling view's row order, or null for the song's own numbers.
int DragDropSelection(CTrkEvtSelection* selection, CIntToTrackPtrDict* trackList, long timeDelta, int trackDelta,
                      int transposition, int flags);

// Tells the views about every track the drop touched and the selection.
void NotifyDragDropTracks(CCmdDragDrop* drop);
