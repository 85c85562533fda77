// The Track menu's property commands: each sets one property on the
// selected tracks, or on one track (the current one, or the slot a script
// names), through the command's snapshot as one undo step. A slot without
// a track gets a new track with default properties first.
#pragma once

#include <string>

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"

// What distinguishes one property command: its menu id, its prompt (label
// string, value kind, range and starting value; kind -1 for none), the
// range a script may give, its echo text and the hint it sends besides
// the track properties hint (-1 for none).
struct TrackPropertySpec
{
    UINT id;
    int labelId;
    int kind;
    long min, max, start;
    long scriptMin, scriptMax;
    const char* echo;
    int extraHint;
};

class CCmdSetTrackProperty : public CCommand, public IForEachTrack
{
public:
    UINT GetCommandId() override { return GetSpec().id; }
    bool Prompt(CSelection* selection) override;
    // (value) or (value, track 0..255, or -1 for the selected tracks);
    // further arguments are ignored.
    ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args) override;
    bool Prepare(CSelection* selection, CDuperSwapper* snapshot) override;
    bool DoIt(CSelection* mirror) override;

    virtual const TrackPropertySpec& GetSpec() const = 0;

    // -1: the selected tracks, or the current track when none is selected.
    int m_track = -1;
    long m_value = 0;

protected:
    // Asks for the value in the prompt box that GetSpec() describes; false
    // on Cancel.
    virtual bool AskValue();
    // Reads the value argument; script errors 3 and 14 as they arise.
    virtual void ReadScriptValue(const IScriptArgs& args);
    virtual void RecordEcho();

private:
    int targetTrack() const;
};

// The slot a property command works on when no track is selected.
int PropertyTargetTrack(int track);
