/*
 * Supplies a host that answers with fixed or empty values until another is installed, so that
 * QslHost() has an object to refer to from the start. SetQslHost only swaps a pointer: it neither
 * copies nor deletes a host, and an installed one must live until it is replaced.
 */
#include "src32/wnx/qsl/core/QslHost.h"

namespace qsl {

namespace {

// Before the program installs its host: no song, no selection, no window.
class CSilentHost : public IQslHost
{
public:
    unsigned long GetNow() override { return 0; }
    // The setters keep nothing: GetNow still gives 0 after SetNow(480).
    void SetNow(unsigned long) override {}
    bool IsPlaying() override { return false; }
    unsigned long GetEnd() override { return 0; }
    int GetTimebase() override { return 120; }
    bool HasSelection() override { return false; }
    long GetFrom() override { return 0; }
    long GetThru() override { return 0; }
    void SetTickRange(long, long) override {}
    long CountSelectedEvents() override { return 0; }
    void SelectionChanged() override {}
    void SortTrackEvents(int) override {}
    std::string LoadText(int) override { return std::string(); }
    void ErrorBox(const char*) override {}
    void StatusLine(const char*) override {}
    void Beep() override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void RestoreWaitCursor() override {}
    bool IsEscapeDown() override { return false; }
    void ShowEscapeBox() override {}
    // Moves on by one at each call, so a loop waiting for the clock to advance can end.
    unsigned long TickCount() override { return ++m_ticks; }
    void YieldSlice() override {}
    bool IsCommandEnabled(int) override { return false; }
    void SetHelpContext(int) override {}
    void RunMenuCommand(int) override {}
    std::string QslFolder() override { return std::string(); }
    bool AskProgramFile(const std::string&, std::string*) override { return false; }

private:
    unsigned long m_ticks = 0;
};

CSilentHost g_silentHost;

} // namespace

IQslHost* g_qslHost = &g_silentHost;

IQslHost* SetQslHost(IQslHost* host)
{
    // The previous host may be the silent one; handing it back here restores it.
    IQslHost* previous = g_qslHost;
    g_qslHost = host ? host : &g_silentHost;
    return previous;
}

} // namespace qsl
