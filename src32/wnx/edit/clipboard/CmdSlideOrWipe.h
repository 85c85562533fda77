// CCmdSlideOrWipe: clears or opens room where a paste is about to land. A
// wipe removes the selected events of the range; a slide moves every
// selected event (from the range's start to the song's end) later by a fixed
// amount. Its work happens in Prepare, on the snapshot's copies of the
// clips. Only a paste makes one, runs it and owns it; it is never kept in
// the undo history on its own.
#pragma once

#include <vector>

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"

class CCmdSlideOrWipe : public CCommand, public IForEachEvent, public IForEachStream
{
public:
    // A wipe when both slide amounts are 0.
    CCmdSlideOrWipe(bool splitAudio, long slideTicks, long slideSamples)
        : m_splitAudio(splitAudio), m_slideSamples(slideSamples), m_slideTicks(slideTicks)
    {
    }

    UINT GetCommandId() override { return static_cast<UINT>(-1); }
    bool CanAudition() override { return false; }
    bool Prepare(CSelection* selection, CDuperSwapper* snapshot) override;
    bool DoIt(CSelection* mirror) override;

    int Visit(CSelection* sel, CStream* stream, int index) override;
    int Visit(CSelection* sel, CStream* stream) override;

private:
    bool isWipe() const { return m_slideSamples == 0 && m_slideTicks == 0; }
    int wipe(CStream* shadow, int index);
    int slide(CStream* shadow, int index);
    // Takes the wiped events out of the current shadow, all in one pass.
    void removeWiped();
    void reserveWiped(CSelection* sel, CStream* stream);

    CStream* m_lastClip = nullptr;
    bool m_splitAudio;
    CDuperSwapper* m_work = nullptr;
    long m_fromSample = 0;
    long m_thruSample = 0;
    long m_slideSamples;
    long m_slideTicks;
    // The walk through one clip: its shadow, the indexes of the shadow's
    // events to wipe (removed together when the walk leaves the clip, so
    // that a wipe costs one pass over the clip however many events go) and
    // the last index visited.
    CStream* m_shadow = nullptr;
    std::vector<int> m_wiped;
    int m_lastIndex = -1;
    // A slid event would have passed the last tick an event can hold.
    bool m_outOfRange = false;
};
