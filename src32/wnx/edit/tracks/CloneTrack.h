// Track > Clone: copies the current track's clips (as clips linked to its
// own) and/or its properties into another track slot, as one undo step.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/edit/actions/StatedUndoAction.h"
#include "src32/wnx/edit/script/ScriptArgs.h"

class CTrack;
struct DialogField;

// The copy of a track into an empty slot. Undo destroys the track it put
// there; Redo copies again from the source, which the order of the undo
// history keeps in the song while a redo can run.
class CCloneTrack : public CStatedUndoAction
{
public:
    CCloneTrack(CTrack* source, int target, bool copyClips, bool copyProps)
        : m_target(target), m_source(source), m_copyClips(copyClips), m_copyProps(copyProps)
    {
    }
    const char* GetName() override;
    // Makes the copy; false (nothing changed, "Out of memory." shown) when
    // it cannot be made.
    bool Do();
    bool Undo() override;
    bool Redo() override { return m_nState == StateUndone && Do(); }

private:
    int m_target;
    CTrack* m_source;
    bool m_copyClips;
    bool m_copyProps;
};

// The dialog's fields: Events, Parameters, To Track (1-based).
DialogField* GetCloneFields();

// Clones the current track into target (0..255). Clips go only into an
// empty slot (message otherwise); properties alone onto an occupied slot
// replace its properties and keep its clips. True when something was
// done and recorded.
bool CloneTrack(bool copyClips, bool copyProps, int target);

// The menu command (args null or just the built-in's name: the dialog with
// a proposed slot) and the script built-in "TrackClone" (three arguments:
// events, parameters, target track 1..256). Nothing happens unless the
// current track exists.
ScriptValue TrackClone(const IScriptArgs* args);
void RunTrackCloneCommand(HWND frame, UINT id);
// The transport is stopped and the current track exists.
int TrackCloneEnabled(UINT id);
