// Create Clips: the selected events of each track move into one new clip
// of that track; audio events reaching across From or Thru are cut there
// first, and clips left empty go.
#pragma once

#include <map>
#include <vector>

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"

class CCmdCreateClips : public CCommand, public IForEachEvent, public IForEachStream
{
public:
    UINT GetCommandId() override { return 271; }
    bool DoIt(CSelection* mirror) override;
    int Visit(CSelection* sel, CStream* stream, int index) override;
    int Visit(CSelection* sel, CStream* stream) override;

private:
    CStream* newClipOf(CTrack* track);
    bool takeAudio(CSelection* sel, CStream* clip, int index, CStream* target);
    // Removes the events taken from m_removing, in one pass.
    void removeTaken();

    // Track number to the clip made for it, while DoIt runs.
    std::map<int, CStream*> m_newClips;
    bool m_audioCut = false;
    long m_fromSample = 0;
    long m_thruSample = 0;
    int m_pass = 0;
    // The clip the event walk is in and the indexes taken from it so far.
    CStream* m_removing = nullptr;
    std::vector<int> m_taken;
};

class CTrkEvtSelection;
// The catalogue's prompter: the command run at once and given back when
// done.
CUndoAction* PromptCreateClipsCommand(CTrkEvtSelection* selection);
