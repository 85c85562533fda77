// CUndoDupeAndSwap: an undo action through which a view edits private copies
// of a track (with its clips), the tempo map or the meter/key map and then
// commits them to the song in one swap. Undo and Redo swap again.
#pragma once

#include "src32/wnx/edit/undo/UndoAction.h"

class CDuperSwapper;
class CMeterMap;
class CTempoMap;
class CTrack;

class CUndoDupeAndSwap : public CUndoAction
{
public:
    // A snapshot of the track's song with a copy of the track and of each of
    // its clips (and their linked clips of that song); the caller edits the
    // shadow track. Null (nothing left behind) on failure.
    static CUndoDupeAndSwap* ForTrack(int nameId, CTrack* track, CTrack** shadow);
    // A snapshot of the map's song with a copy of that map.
    static CUndoDupeAndSwap* ForTempoMap(int nameId, CTempoMap* map, CTempoMap** shadow);
    static CUndoDupeAndSwap* ForMeterMap(int nameId, CMeterMap* map, CMeterMap** shadow);
    // Frees the snapshot: nothing of the live song changes when the action
    // was never committed.
    ~CUndoDupeAndSwap() override;

    // Records the action, then swaps the copies in. False (nothing swapped,
    // the caller keeps the action) when the history refuses it.
    bool CommitAndRecord();
    // Swaps the copies in for an owner that puts the action into a composite.
    bool Commit();

    // The string of the name id.
    const char* GetName() override;
    bool CanUndo() override { return m_state == 1; }
    bool CanRedo() override { return m_state == 2; }
    bool Undo() override;
    bool Redo() override;

    CDuperSwapper* GetSnapshot() const { return m_snapshot; }

private:
    CUndoDupeAndSwap(int nameId, CDuperSwapper* snapshot) : m_snapshot(snapshot), m_nameId(nameId) {}
    CUndoDupeAndSwap(const CUndoDupeAndSwap&) = delete;
    CUndoDupeAndSwap& operator=(const CUndoDupeAndSwap&) = delete;

    int m_state = 0; // 0 new, 1 done, 2 undone
    CDuperSwapper* m_snapshot;
    int m_nameId;
};
