// CCmdPaste: puts the clipboard song into the current song: its clips into
// tracks counted from a start track, at a start time, repeated at an
// interval, and optionally its tempo changes, meter/key changes and
// markers. What lies at the destination is blended with the new material,
// wiped first or slid later first; the wipe or slide is a CCmdSlideOrWipe
// that the paste owns and takes back and makes again with itself.
#pragma once

#include "util/containers/TypedDict.h"
#include "src32/wnx/edit/command/Command.h"

class CCmdSlideOrWipe;
class CEvent;
class CSeq;
class CStream;
class CTrack;

class CCmdPaste : public CCommand
{
public:
    enum Existing
    {
        Blend = 0,
        Replace = 1,
        Slide = 2
    };

    // As the menu builds it: ticks, start 0, track 0, blend, all four kinds.
    CCmdPaste() = default;
    ~CCmdPaste() override;

    UINT GetCommandId() override { return 256; }
    const char* GetScriptName() override { return "EditPaste40"; }
    bool CanAudition() override { return false; }
    bool Undo() override;
    bool Redo() override;
    bool Prompt(CSelection* selection) override;
    ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args) override;
    bool Prepare(CSelection* selection, CDuperSwapper* snapshot) override;
    bool DoIt(CSelection* mirror) override;

    // The destination track number of a clipboard track.
    int GetTargetTrack(int clipboardTrack) const;
    // Runs the wipe or slide at the destination (existing material 1 or 2).
    bool PrepareDestination();
    // Executes with the selection set to exactly what was pasted.
    bool ExecuteSelectingResult(CSelection* selection);
    // Runs the destination's wipe or slide when asked for, then Execute; a
    // failed paste takes its wipe or slide back, so nothing stays in the
    // song outside the undo history.
    bool ExecuteWithDestination(CSelection* selection);

    int m_timeUnit = 0; // 0 ticks, 1 audio samples
    long m_start = 0;
    int m_startTrack = 0;
    int m_existing = Blend;
    bool m_splitAudio = true;
    bool m_oneTrack = false;
    int m_repetitions = 1;
    bool m_align = false;
    long m_interval = 0;
    bool m_intoExisting = false;
    bool m_events = true;
    bool m_tempos = true;
    bool m_meters = true;
    bool m_markers = true;
    bool m_linkRepetitions = true;
    bool m_prompt = true;
    bool m_chromatic = true;
    int m_transposition = 0;
    CDict<int, int>* m_trackMap = nullptr;
    bool m_selectPasted = false;

private:
    // Every event of every repetition lands within the times an event can
    // hold.
    bool eventsFitAtOffsets(CSeq* song) const;
    bool pasteEvents(CSeq* song);
    bool pasteClip(CSeq* song, CTrack* track, CStream* clip, CStream* merged);
    bool pasteMaps(CSeq* song);
    void transpose(CSeq* song, CStream* clip) const;
    void transpose(CSeq* song, CEvent& event) const;
    long tickOffset(CSeq* song, int repetition) const;
    void takeTable();
    void dropSlideOrWipe();

    CCmdSlideOrWipe* m_slideOrWipe = nullptr;
    CSelection* m_mirror = nullptr;
};

// The number of the clipboard song's lowest track, 0 without tracks.
int FirstClipboardTrack();
// length rounded to whole measures of song from start: from the measure
// nearest start to the one nearest start + length (at least one).
long MeasureRoundedLength(CSeq* song, long start, long length);
