// CCmdCutOrDelete: removes the selected events and clips and, as chosen,
// the tempo changes, meter/key changes and markers of the selected range
// from the song (on the command's snapshot), optionally closing the gap.
// Cut first copies what it removes into the clipboard song; Delete leaves
// the clipboard alone.
#pragma once

#include <vector>

#include "src32/wnx/edit/clipboard/ClipboardWriter.h"
#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"

class CCmdCutOrDelete : public CCommand,
                        public IForEachEvent,
                        public IForEachStream,
                        public IForEachTrack,
                        public IForEachTempo,
                        public IForEachMeter,
                        public IForEachMarker
{
public:
    explicit CCmdCutOrDelete(bool cut) : m_cut(cut) {}

    bool Prompt(CSelection* selection) override;
    ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args) override;
    bool Prepare(CSelection* selection, CDuperSwapper* snapshot) override;
    bool DoIt(CSelection* mirror) override;

    int Visit(CSelection* sel, CStream* stream, int index) override;
    int AfterStream(CSelection* sel, CStream* stream) override;
    int Visit(CSelection* sel, CStream* stream) override;
    int Visit(CSelection* sel, CTrack* track) override;
    int Visit(CSelection* sel, int index) override { return visitMap(sel, index); }

    bool m_events = true;
    bool m_tempos = true;
    bool m_meters = true;
    bool m_markers = true;
    bool m_splitAudio = false;
    bool m_deleteHole = false;
    bool m_alignToMeasures = false;
    // The clipboard writer: drag and drop sets its source track filter,
    // recording of whole clips and placing of audio clips by samples before
    // Execute.
    CClipboardWriter& GetWriter() { return m_writer; }

private:
    enum Walk
    {
        WalkTempoCopy,
        WalkTempoRemove,
        WalkMeter,
        WalkMarker
    };
    int visitMap(CSelection* sel, int index);
    bool closeHole(CSeq* song);
    // The start of the measure nearest tick (tick plus half a measure).
    static long nearestMeasureStart(CSeq* song, long tick);
    void takeChoices();
    // Removes the events put off during the walk of m_pendingStream at once;
    // 1 when there were any.
    bool removePending();
    // Room at once for the put-off removals of a clip's selected events.
    void reservePending(long events);

    const bool m_cut;
    CClipboardWriter m_writer;
    Walk m_walk = WalkTempoCopy;
    bool m_splitHappened = false;
    // The events of the stream being walked that are to go, in ascending
    // order: they are removed together when its walk ends, so that the
    // clip is compacted once rather than moved at each event.
    CStream* m_pendingStream = nullptr;
    std::vector<int> m_pending;
};

class CCmdCut : public CCmdCutOrDelete
{
public:
    CCmdCut() : CCmdCutOrDelete(true) {}
    UINT GetCommandId() override { return 255; }
    const char* GetScriptName() override { return "EditCut40"; }
};

class CCmdDelete : public CCmdCutOrDelete
{
public:
    CCmdDelete() : CCmdCutOrDelete(false) {}
    UINT GetCommandId() override { return 270; }
    const char* GetScriptName() override { return "EditDelete40"; }
};

// The views' Delete key: deletes the selected events at once, without a
// dialog, and records the deletion for undo; 1 when it did.
int DeleteSelectionNow(CSelection* selection);

// The frame's enabling of Paste.
bool CanPasteClipboard(CSelection* selection);
