// CMoveTrack: the undoable renumbering of tracks by a table, as a row drag
// in the track list makes it ("Drag Move").
#pragma once

#include "src32/wnx/edit/actions/StatedUndoAction.h"

class CMoveTrack : public CStatedUndoAction
{
public:
    enum { kSlots = 256 };

    // table[i] is the new number of the track that has number i (i itself
    // for tracks that keep their number); every entry must lie in 0..255
    // and no two entries may be equal.
    explicit CMoveTrack(const short* table);

    const char* GetName() override;
    bool Undo() override;
    bool Redo() override;

    // Renumbers the current song's tracks by table under a playback pause
    // and announces the renumbering; the state becomes done. False (nothing
    // changed) when the table is not a permutation of 0..255.
    bool Apply(const short* table);

    // The table that moves track from to number to and shifts the tracks
    // between by one; false when to lies outside 0..254, from outside 0..255
    // or both are equal.
    static bool MakeMoveTable(int from, int to, short* table);

    const short* GetTable() const { return m_table; }

private:
    short m_table[kSlots];
};
