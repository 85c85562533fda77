// The host the script fuzz target runs programs over: a song position and a
// selection in fields, no window, no menu command enabled, and the Escape
// key pressed after a bounded number of evaluations, so that no program
// (an endless loop, a long delay) runs for ever.
#pragma once

#include <string>

#include "src32/wnx/qsl/core/QslHost.h"

class CQslFuzzHost : public qsl::IQslHost
{
public:
    // Every evaluation polls the key once.
    static const long kPollsPerRun = 20000;

    void Reset()
    {
        m_polls = 0;
        m_ticks = 0;
        m_now = 0;
        m_from = 0;
        m_thru = 480;
    }

    unsigned long GetNow() override { return m_now; }
    void SetNow(unsigned long now) override { m_now = now; }
    bool IsPlaying() override { return false; }
    unsigned long GetEnd() override { return 1920; }
    int GetTimebase() override { return 480; }
    bool HasSelection() override { return true; }
    long GetFrom() override { return m_from; }
    long GetThru() override { return m_thru; }
    void SetTickRange(long from, long thru) override
    {
        m_from = from;
        m_thru = thru;
    }
    long CountSelectedEvents() override { return 3; }
    void SelectionChanged() override {}
    void SortTrackEvents(int) override {}
    std::string LoadText(int id) override { return "text " + std::to_string(id); }
    void ErrorBox(const char*) override {}
    void StatusLine(const char*) override {}
    void Beep() override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void RestoreWaitCursor() override {}
    bool IsEscapeDown() override { return ++m_polls > kPollsPerRun; }
    void ShowEscapeBox() override {}
    unsigned long TickCount() override { return m_ticks += 7; }
    void YieldSlice() override {}
    bool IsCommandEnabled(int) override { return false; }
    void SetHelpContext(int) override {}
    void RunMenuCommand(int) override {}
    std::string QslFolder() override { return std::string(); }
    bool AskProgramFile(const std::string&, std::string*) override { return false; }

private:
    long m_polls = 0;
    unsigned long m_ticks = 0;
    unsigned long m_now = 0;
    long m_from = 0;
    long m_thru = 480;
};
