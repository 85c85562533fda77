// Mixdown Audio: while the song plays, the sound-card driver records what
// it sends to each wave output; the recorded mixes become new clips of the
// song, a left and a right clip for each output on consecutive tracks from
// a chosen destination track, panned hard left and hard right. The dialog
// starts and stops playback; the clips are put in as one undoable edit.
#pragma once

#include "src32/wnx/edit/command/Command.h"

class CAudEvent;
class CSeq;
struct DialogField;

class CCmdAudMixdown : public CCommand
{
public:
    enum Field
    {
        FieldDestination, // track number, 0-based
        FieldPerDevice,   // a mix for each wave output
        FieldCount
    };
    enum CaptureState
    {
        Idle = 0,
        Starting = 1,
        Capturing = 2
    };

    UINT GetCommandId() override { return 123; }
    bool CanAudition() override { return false; }
    // Runs the dialog; OK puts the captured mixes into the song.
    bool Prompt(CSelection* selection) override;
    // Copies the tracks the clips may go to.
    bool Prepare(CSelection* selection, CDuperSwapper* snapshot) override;
    // Takes each output's mix from the driver onto the destination tracks.
    bool DoIt(CSelection* mirror) override;

    // The dialog's table; the destination lasts for the program's run.
    static DialogField* GetFields();
    // The song position the clips are placed at: where capturing began.
    static long GetStartTime();
    static void SetStartTime(long tick);
    static int GetCaptureState();
    // Playback stopped (by the user or at the song's end): an open dialog
    // that captures finishes with OK, one that waits for playback to start
    // gives up. The result of posting, else 0.
    static int OnTransportStop();

private:
    bool placeClip(CSeq* song, CAudEvent* clip, int output, int pan, int* number);
};

class CTrkEvtSelection;
class CUndoAction;

// The catalogue's builder of the command, and the frame's rule: the
// transport stands and the driver can capture its output mixes.
CUndoAction* PromptAudMixdown(CTrkEvtSelection* selection);
int MixdownEnabled(UINT id);

// Playback's stop notice to the mixdown dialog (the transport calls it).
int MixdownOnTransportStop();
