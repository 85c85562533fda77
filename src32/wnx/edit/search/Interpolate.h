// Interpolate: every selected event that passes the Search filter has its
// values mapped linearly from the Search filter's ranges onto the Replace
// filter's. A complete command that nothing in the menus offers yet.
#pragma once

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/Selection.h"

class CEvent;

// Maps one event in place (its time stays). Each result is computed in 64
// bits and kept inside its property's range; a key given a pitch class in
// an octave past the top keeps that pitch class an octave lower.
void InterpolateEvent(CEvent& event);

class CCmdInterpolate : public CCommand, public IForEachEvent
{
public:
    UINT GetCommandId() override { return 0; }
    const char* GetName() override { return "Interpolate"; }
    // The Search page, then the Replace page (Cancel there goes back to
    // Search); then Execute.
    bool Prompt(CSelection* selection) override;
    ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args) override;
    bool DoIt(CSelection* mirror) override;
    int Visit(CSelection* sel, CStream* stream, int index) override;
};
