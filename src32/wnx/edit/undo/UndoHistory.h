// The one undo history of the open song: the actions in the order in which
// they were done and a position that separates the done actions (before it)
// from the undone ones that can be redone (from it on). Everything here runs
// on the user-interface thread.
#pragma once

#include <string>

class CUndoAction;

// Puts a just-done action at the end of the history, after cutting the redo
// tail and keeping the "MaxUndoSteps" bound. True: the history owns the
// action. False: it was not added and the caller keeps it.
bool AddUndoAction(CUndoAction* action);
// Deletes the oldest action; false when the history is empty.
bool DropOldestUndoAction();
// Deletes every action; the position becomes 0.
void ClearUndoHistory();
// The index of the action Undo would take back; false when there is none.
bool GetUndoIndex(int* index);
// The index of the action Redo would repeat; false when there is none.
bool GetRedoIndex(int* index);
// There is an action to undo and it can be undone.
bool CanUndo();
// There is an action to redo and it can be redone.
bool CanRedo();
// Undoes one action and moves the position back; false (nothing moved) when
// there is none, it cannot be undone or its Undo fails.
bool UndoOneStep();
// Redoes one action and moves the position on.
bool RedoOneStep();
// The texts of the Edit menu's "Undo" and "Redo" items.
void GetUndoMenuText(std::string& text);
void GetRedoMenuText(std::string& text);
// The "Undo History" dialog; true when it was closed with OK.
bool UndoHistoryDialog();
// Asks whether to go on with a command that cannot be undone; true on OK.
bool ConfirmNoUndo();

// How many actions the history holds and where its position is (for the
// dialog and for tests).
int GetUndoActionCount();
int GetUndoPosition();
// The action at an index, or null outside the history.
CUndoAction* GetUndoActionAt(int index);
// While set, AddUndoAction fails as it does when memory runs out; for the
// tests of what its callers do then.
void SetUndoAppendRefused(bool refused);
