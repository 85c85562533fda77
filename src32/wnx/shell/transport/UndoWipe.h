// CUndoWipe: what an overwrite pass wiped from the tracks it recorded over,
// as one undo step "Overwrite". It owns the snapshot that holds the wiped
// copies; Undo and Redo swap them with the song.
#pragma once

#include "src32/wnx/edit/actions/StatedUndoAction.h"

class CDuperSwapper;

class CUndoWipe : public CStatedUndoAction
{
public:
    // Takes ownership of snapshot; the action is new (not done).
    explicit CUndoWipe(CDuperSwapper* snapshot) : m_snapshot(snapshot) {}
    ~CUndoWipe() override;

    CDuperSwapper* GetSnapshot() const { return m_snapshot; }
    // Swaps the wiped copies into the song: the action becomes done.
    bool Commit();

    const char* GetName() override;
    bool Undo() override;
    bool Redo() override;

private:
    CUndoWipe(const CUndoWipe&) = delete;
    CUndoWipe& operator=(const CUndoWipe&) = delete;

    CDuperSwapper* m_snapshot;
};
