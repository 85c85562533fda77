// The interpreter's host in the main program: the current song, the active
// selection, the status bar, error boxes, the Escape key and the frame's
// menu commands.
#pragma once

#include <memory>
#include <vector>

#include "src32/wnx/qsl/core/QslHost.h"

class CWaitCursor;

class CQslProgramHost : public qsl::IQslHost
{
public:
    CQslProgramHost();
    ~CQslProgramHost();

    unsigned long GetNow() override;
    void SetNow(unsigned long now) override;
    bool IsPlaying() override;
    unsigned long GetEnd() override;
    int GetTimebase() override;
    bool HasSelection() override;
    long GetFrom() override;
    long GetThru() override;
    void SetTickRange(long from, long thru) override;
    long CountSelectedEvents() override;
    void SelectionChanged() override;
    void SortTrackEvents(int track) override;
    std::string LoadText(int id) override;
    void ErrorBox(const char* text) override;
    void StatusLine(const char* text) override;
    void Beep() override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void RestoreWaitCursor() override;
    bool IsEscapeDown() override;
    void ShowEscapeBox() override;
    unsigned long TickCount() override;
    void YieldSlice() override;
    bool IsCommandEnabled(int id) override;
    void SetHelpContext(int id) override;
    void RunMenuCommand(int id) override;
    std::string QslFolder() override;
    bool AskProgramFile(const std::string& initialFolder, std::string* path) override;

private:
    std::vector<std::unique_ptr<CWaitCursor>> m_waitCursors;
};

// The program's host, made once.
CQslProgramHost& QslProgramHost();
