// The base of every change the user can take back: commands, the small
// actions on events, tempos and markers, composites, snapshots, and the
// actions that views, recording and panels define for themselves. The undo
// history knows none of them; it only calls these operations.
#pragma once

#include "util/containers/TypedArray.h"

class CUndoAction
{
public:
    // The history deletes the actions it owns through this destructor.
    virtual ~CUndoAction() = default;
    // The text shown in the Undo menu item and the history list. The action
    // keeps it alive (a cached resource string or a shared buffer); callers
    // copy it at once.
    virtual const char* GetName() = 0;
    // True when the action is in its done state.
    virtual bool CanUndo() = 0;
    // True when the action is in its undone state.
    virtual bool CanRedo() = 0;
    // Take the change back; true on success.
    virtual bool Undo() = 0;
    // Make the change again; true on success.
    virtual bool Redo() = 0;
};

// Actions in order, grow step 16. The array never deletes what it holds;
// its owner does.
class CUndoActionPtrArray : public CArray<CUndoAction*>
{
public:
    CUndoActionPtrArray() : CArray<CUndoAction*>(16) {}
};
