/*
 * Builds undo actions around a snapshot whose copies the caller edits before a swap puts them into
 * the song. The factories hand out the shadow object only on success and delete a partly filled
 * snapshot on failure. Commit, Undo and Redo run the same swap, and m_state decides which of them
 * may: 0 becomes 1 on commit, then Undo and Redo alternate between 2 and 1. The action owns its
 * snapshot until its destructor.
 */
#include "src32/wnx/edit/snapshot/UndoDupeAndSwap.h"

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/strings/ResourceStrings.h"

namespace {

// A snapshot of the map's song with that one map copied; null (nothing left
// behind) on failure.
CDuperSwapper* SnapshotWithMap(ISeqTimeHost* host, bool (CDuperSwapper::*dupe)())
{
    // A map knows its owner only as a time host; the cast gives null for a null host or one that
    // is not a song, and the result is then null too.
    CSeq* song = dynamic_cast<CSeq*>(host);
    CDuperSwapper* snapshot = song ? CreateDuperSwapper(song) : nullptr;
    if (snapshot && !(snapshot->*dupe)())
    {
        DeleteDuperSwapper(snapshot);
        return nullptr;
    }
    return snapshot;
}

} // namespace

CUndoDupeAndSwap* CUndoDupeAndSwap::ForTrack(int nameId, CTrack* track, CTrack** shadow)
{
    if (shadow)
        *shadow = nullptr;
    if (!track || !track->GetParentSeq())
        return nullptr;
    CDuperSwapper* snapshot = CreateDuperSwapper(track->GetParentSeq());
    if (!snapshot)
        return nullptr;
    CTrack* copy = nullptr;
    bool ok = snapshot->DupeTrack(track->GetTrackNumber(), &copy);
    // Copying appends to the shadow track only, so the live list stays as
    // walked.
    const CStreamPtrArray* streams = track->GetStreams();
    // Testing ok in the condition skips the loop when the track copy failed and ends it at the
    // first clip that fails.
    for (int i = 0; ok && i < streams->GetCount(); ++i)
        ok = snapshot->DupeStreamWithLinks(streams->GetAt(i), nullptr);
    if (!ok)
    {
        DeleteDuperSwapper(snapshot);
        return nullptr;
    }
    if (shadow)
        *shadow = copy;
    return new CUndoDupeAndSwap(nameId, snapshot);
}

CUndoDupeAndSwap* CUndoDupeAndSwap::ForTempoMap(int nameId, CTempoMap* map, CTempoMap** shadow)
{
    if (shadow)
        *shadow = nullptr;
    CDuperSwapper* snapshot = map ? SnapshotWithMap(map->GetParentSeq(), &CDuperSwapper::DupeTempoMap) : nullptr;
    if (!snapshot)
        return nullptr;
    if (shadow)
        *shadow = snapshot->GetShadowSeq()->GetTempoMap();
    return new CUndoDupeAndSwap(nameId, snapshot);
}

CUndoDupeAndSwap* CUndoDupeAndSwap::ForMeterMap(int nameId, CMeterMap* map, CMeterMap** shadow)
{
    if (shadow)
        *shadow = nullptr;
    CDuperSwapper* snapshot = map ? SnapshotWithMap(map->GetParentSeq(), &CDuperSwapper::DupeMeterMap) : nullptr;
    if (!snapshot)
        return nullptr;
    if (shadow)
        *shadow = snapshot->GetShadowSeq()->GetMeterMap();
    return new CUndoDupeAndSwap(nameId, snapshot);
}

CUndoDupeAndSwap::~CUndoDupeAndSwap()
{
    DeleteDuperSwapper(m_snapshot);
}

bool CUndoDupeAndSwap::Commit()
{
    // Only a new action may commit: a second swap here would take the edit out again.
    if (m_state != 0 || !m_snapshot)
        return false;
    // Passing false makes the view selections trade ranges with their mirrors instead of being
    // recomputed.
    SwapDuperSwapper(m_snapshot, false);
    m_state = 1;
    return true;
}

const char* CUndoDupeAndSwap::GetName()
{
    return LoadStringPtr(g_hInstance, m_nameId);
}

bool CUndoDupeAndSwap::Undo()
{
    if (m_state != 1)
        return false;
    // The shadow has held the earlier contents since the commit, so swapping again restores them.
    SwapDuperSwapper(m_snapshot, false);
    m_state = 2;
    return true;
}

bool CUndoDupeAndSwap::Redo()
{
    if (m_state != 2)
        return false;
    SwapDuperSwapper(m_snapshot, false);
    m_state = 1;
    return true;
}
