/*
 * Renumbers tracks through a 256-entry table and can take the change back. MakeMoveTable builds
 * the table for a single drag and the constructor keeps a copy of it. Apply does the actual work
 * for a first move, for Redo and, with the inverted table, for Undo.
 */
#include "src32/wnx/views/track/MoveTrack.h"

#include <cstring>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Pauser.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/strings/ResourceStrings.h"

namespace {

bool isPermutation(const short* table)
{
    // With 256 entries, all in range and none repeated, each number is hit exactly once, so no two
    // tracks can end up with the same number.
    bool seen[CMoveTrack::kSlots] = {};
    for (int i = 0; i < CMoveTrack::kSlots; ++i)
    {
        const int to = table[i];
        if (to < 0 || to >= CMoveTrack::kSlots || seen[to])
            return false;
        seen[to] = true;
    }
    return true;
}

} // namespace

CMoveTrack::CMoveTrack(const short* table)
{
    std::memcpy(m_table, table, sizeof m_table);
}

const char* CMoveTrack::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_UNDO_DRAG_MOVE);
}

bool CMoveTrack::Apply(const short* table)
{
    if (!isPermutation(table) || !CurrentSeq)
        return false;
    CPauser pauser(CurrentSeq);
    // Every track that moves is first parked above the slots, so that no
    // new number is still taken by a track that has yet to move.
    CTrack* moving[kSlots] = {};
    for (int i = 0; i < kSlots; ++i)
        if (table[i] != i)
            if ((moving[i] = LookupTrack(CurrentSeq, i)) != nullptr)
                moving[i]->SetTrackNumber(i + kSlots);
    // Swapping tracks 2 and 3 takes them to 258 and 259 first and then to 3 and 2. A track that
    // did not take its parking number is left alone.
    for (int i = 0; i < kSlots; ++i)
        if (moving[i] && moving[i]->GetTrackNumber() == i + kSlots)
            moving[i]->SetTrackNumber(table[i]);
    UpdateAllViews(nullptr, HINT_TRACKS_RENUMBERED, reinterpret_cast<LPARAM>(table));
    m_nState = StateDone;
    return true;
}

bool CMoveTrack::Undo()
{
    short inverse[kSlots];
    // If track 2 went to 5, m_table[2] is 5 and inverse[5] becomes 2.
    for (int i = 0; i < kSlots; ++i)
        inverse[m_table[i]] = static_cast<short>(i);
    if (!Apply(inverse))
        return false;
    // Apply marks the action as done, so the undone state has to be set after it.
    m_nState = StateUndone;
    return true;
}

bool CMoveTrack::Redo()
{
    return Apply(m_table);
}

bool CMoveTrack::MakeMoveTable(int from, int to, short* table)
{
    if (to < 0 || to > kSlots - 2 || from < 0 || from >= kSlots || from == to)
        return false;
    for (int i = 0; i < kSlots; ++i)
        table[i] = static_cast<short>(i);
    // Moving 5 to 2 sends 2, 3 and 4 to 3, 4 and 5; moving 2 to 5 sends 3, 4 and 5 to 2, 3 and 4.
    if (to < from)
        for (int i = to; i < from; ++i)
            table[i] = static_cast<short>(i + 1);
    else
        for (int i = from + 1; i <= to; ++i)
            table[i] = static_cast<short>(i - 1);
    table[from] = static_cast<short>(to);
    return true;
}
