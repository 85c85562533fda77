// Whether a selection holds audio: a selected audio event whose samples
// overlap the selection's sample range (touching it at one end does not
// count). The frame keeps one sniffer for one pass over its menu, so the
// selection is scanned once however many audio items ask.
#pragma once

#include "src32/wnx/edit/selection/SelectionVisitors.h"

class CSelection;

class CAudEventSniffer : public IForEachEvent
{
public:
    // counting: the caller wants the number of audio events; otherwise the
    // scan stops at the first.
    explicit CAudEventSniffer(bool counting = false) : m_counting(counting) {}

    // The first call scans, later calls answer what it found. count (may be
    // null) gets the number found.
    int Sniff(CSelection* selection, long* count);

    int Visit(CSelection* sel, CStream* stream, int index) override;

private:
    bool m_counting;
    long m_fromSample = 0;
    long m_thruSample = 0;
    long m_count = 0;
    bool m_done = false;
};

// Nonzero when at least one selected audio event overlaps the selection's
// sample range; with a count pointer all of them are counted.
int SelectionHasAudioEvents(CSelection* selection, long* count);
