// CCommand: the base of every edit command that works on the selection. A
// command never edits the song directly: Execute has the selection take a
// snapshot with private copies of everything the command may change and a
// mirror selection over them, the command edits the copies through the
// mirror, and when it succeeds the snapshot swaps the copies in. Undo and
// Redo are the same swap again. A command that fails leaves the song as it
// was.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/edit/script/ScriptArgs.h"
#include "src32/wnx/edit/undo/UndoAction.h"

class CDuperSwapper;
class CSelection;
class CStream;
class CTrack;

class CCommand : public CUndoAction
{
public:
    enum State
    {
        StateNew = 0, // not executed, or Execute failed
        StateDone = 1,
        StateUndone = 2
    };

    CCommand() = default;
    // Frees the snapshot and with it the shadow song and every copy.
    ~CCommand() override;

    // The frame menu's text of GetCommandId, cleaned.
    const char* GetName() override;
    bool CanUndo() override { return m_state == StateDone; }
    bool CanRedo() override { return m_state == StateUndone; }
    bool Undo() override;
    bool Redo() override;

    // The name of the script built-in that runs this command; "" here.
    virtual const char* GetScriptName() { return ""; }
    virtual UINT GetCommandId() = 0;
    // The interactive run: commands with options show their dialog first.
    virtual bool Prompt(CSelection* selection) { return Execute(selection); }
    // The run from a script built-in: commands with options fill their
    // dialog's fields from the arguments instead of asking. Answers the
    // script's empty value.
    virtual ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args);
    virtual bool CanAudition() { return true; }
    // Applies the command to at most 3 seconds of the selection, loops them
    // until the user stops playback, and takes the change back.
    virtual bool Audition(HWND window, CSelection* selection);
    virtual bool Execute(CSelection* selection);
    // The edit on the copies, walked through the mirror selection.
    virtual bool DoIt(CSelection* mirror) { return false; }
    // Before DoIt, with the live selection and the fresh snapshot: records
    // what the command derives from the selection and asks the snapshot for
    // further copies.
    virtual bool Prepare(CSelection* selection, CDuperSwapper* snapshot) { return true; }

    // For DoIt: tracks and streams made in, or about to be removed from, the
    // shadow song. Nothing without a snapshot.
    void AddCreatedTrack(CTrack* track);
    void AddCreatedStream(CStream* stream);
    void ForgetShadowStream(CStream* stream);
    void ForgetShadowTrack(CTrack* track);

    int GetState() const { return m_state; }
    CDuperSwapper* GetSnapshot() const { return m_snapshot; }

protected:
    CDuperSwapper* m_snapshot = nullptr;
    int m_state = StateNew;

private:
    CCommand(const CCommand&) = delete;
    CCommand& operator=(const CCommand&) = delete;

    void freeSnapshot();
};
