// Several performed actions as one history entry under one name: Undo
// takes the children back from the last to the first, Redo repeats them
// from the first to the last.
#pragma once

#include "src32/wnx/edit/undo/UndoAction.h"

class CUndoComposite : public CUndoAction
{
public:
    explicit CUndoComposite(int nameId);
    ~CUndoComposite() override;

    // Appends a performed child, which the composite then owns; false (the
    // caller keeps it) when the list cannot grow.
    bool Add(CUndoAction* child);
    // Takes every child back, last first, and deletes them all.
    void UndoAndClear();
    int GetCount() const { return m_children.GetCount(); }

    const char* GetName() override;
    // A new composite can be undone at once, even with no children.
    bool CanUndo() override { return !m_bUndone; }
    bool CanRedo() override { return m_bUndone != 0; }
    // True whatever the children answer.
    bool Undo() override;
    bool Redo() override;

private:
    void deleteChildren();

    int m_bUndone = 0;
    int m_nNameId;
    CUndoActionPtrArray m_children;
};
