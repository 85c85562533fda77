// CCmdTrackShift: the undoable shift of the track numbers from a first
// number on by a count: +1 opens an empty slot ("Insert Track"), -1 closes
// one (the second step of "Delete Track").
#pragma once

#include "src32/wnx/edit/actions/StatedUndoAction.h"

class CCmdTrackShift : public CStatedUndoAction
{
public:
    CCmdTrackShift(int first, int count) : m_nFirst(first), m_nCount(count) {}

    const char* GetName() override;
    // Both refuse, with a message, a shift that would push a track past
    // the last slot (one made there since the step was done).
    bool Undo() override;
    bool Redo() override;

    // Every track of the current song numbered first or more gets its
    // number plus count, under a playback pause, and the views hear of it;
    // the state becomes done. False (nothing changed) when a track would
    // land below 0, past the last slot or on a slot that stays taken.
    bool Shift(int first, int count);
    // Whether shifting by count from first would push a track of the
    // current song past the last slot (255).
    static bool PassesLastSlot(int first, int count);

    int GetFirst() const { return m_nFirst; }
    int GetCount() const { return m_nCount; }

private:
    int m_nFirst;
    int m_nCount;
};
