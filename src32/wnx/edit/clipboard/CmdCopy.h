// CCmdCopy: fills the clipboard song with the selected events and clips and,
// as chosen, the tempo changes, meter/key changes and markers of the
// selected range, all moved so that From becomes time 0. It reads the live
// song, changes nothing and is never kept in the undo history.
#pragma once

#include "src32/wnx/edit/clipboard/ClipboardWriter.h"
#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"

class CCmdCopy : public CCommand,
                 public IForEachEvent,
                 public IForEachTrack,
                 public IForEachTempo,
                 public IForEachMeter,
                 public IForEachMarker
{
public:
    UINT GetCommandId() override { return 254; }
    const char* GetScriptName() override { return "EditCopy40"; }
    bool CanUndo() override { return false; }
    bool CanRedo() override { return false; }
    bool Undo() override { return false; }
    bool Redo() override { return false; }
    bool CanAudition() override { return false; }

    bool Prompt(CSelection* selection) override;
    ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args) override;
    // Copies from the live song without a snapshot; true also when nothing
    // was found to copy.
    bool Execute(CSelection* selection) override;

    int Visit(CSelection* sel, CStream* stream, int index) override;
    int Visit(CSelection* sel, CTrack* track) override;
    int Visit(CSelection* sel, int index) override { return visitMap(sel, index); }

    bool m_events = true;
    bool m_tempos = true;
    bool m_meters = true;
    bool m_markers = true;
    bool m_splitAudio = false;
    bool m_linkedClips = true;
    // The clipboard writer: drag and drop sets its source track filter,
    // recording of whole clips and placing of audio clips by samples before
    // Execute.
    CClipboardWriter& GetWriter() { return m_writer; }

private:
    enum Walk
    {
        WalkTempo,
        WalkMeter,
        WalkMarker
    };
    // The three map walks share one Visit signature: m_walk says which.
    int visitMap(CSelection* sel, int index);
    void takeChoices();

    CClipboardWriter m_writer;
    Walk m_walk = WalkTempo;
};
