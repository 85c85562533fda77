// CCmdAudAMFilter: a plug-in menu command. It shows the filter's property
// pages, then runs the filter over the selected audio clips between From
// and Thru as one undoable edit (the snapshot of the command base holds the
// clips it changes): in place, as a pair of new tracks after each source
// track, or as a stereo submix on a pair of return tracks.
//
// The new tracks of the stereo-tracks form are made at temporary numbers
// above 255 (512, 511, ...); once the edit is swapped in they move to their
// places after their source tracks, and Undo moves them back first.
#pragma once

#include <string>
#include <vector>

#include "src32/wnx/edit/audio/CmdAud.h"
#include "src32/wnx/shell/ui/HasPresetUI.h"
#include "src32/wnx/shell/ui/PropPagesDialog.h"

class CCmdAudAMFilter : public CCmdAud, public IHasPresetUI, public IPropPageCommand
{
public:
    // The filter is borrowed from its plug-in entry (no reference taken).
    CCmdAudAMFilter(IUnknown* filter, REFCLSID clsid, UINT commandId);

    // The plug-in's menu text without its "..." and ampersands.
    const char* GetName() override;
    const char* GetName() const override { return m_name.c_str(); }
    UINT GetCommandId() override { return m_commandId; }
    CCommand* GetAuditionCommand() override { return this; }
    // The filter's pages first; Cancel (or a filter without pages) changes
    // nothing. A failed run shows the audio engine's error.
    bool Prompt(CSelection* selection) override;
    bool Process() override;
    bool Prepare(CSelection* selection, CDuperSwapper* snapshot) override;
    bool DoIt(CSelection* mirror) override;
    bool Execute(CSelection* selection) override;
    bool Undo() override;
    bool Redo() override;

    // How the processed audio is written back (0 in place, 1 stereo tracks,
    // 2 submix on returnTrack and the track after it) and whether the
    // source audio stays unchanged in forms 1 and 2.
    void SetMixing(int mode, int returnTrack, bool keepOriginal);
    int GetMixMode() const { return m_mixMode; }
    // The final numbers of the tracks the last run made, in order of making.
    const std::vector<int>& GetNewTrackNumbers() const { return m_newTrackNumbers; }

    const char* GetPresetClassId() override { return m_presetClass.c_str(); }
    int BeforeSave() override { return 1; }
    int AfterLoad() override { return 1; }

private:
    bool placeNewTracks();
    bool takeOutNewTracks();

    IUnknown* m_filter;
    CLSID m_clsid;
    UINT m_commandId;
    std::string m_name;
    std::string m_presetClass;
    int m_mixMode = 0;
    int m_returnTrack = 0;
    bool m_keepOriginal = false;
    // The dialog of the running prompt: its mixing values steer the run.
    CPropPagesDlg* m_dialog = nullptr;
    // Set when the last run was refused because its new tracks would not fit.
    bool m_refused = false;
    std::vector<int> m_newTrackNumbers;
};
