/*
 * Shows MIDI activity as a notification-area icon that a polling thread keeps up to date.
 * MidiActivityStart fills a MonitorRun, adds the icon and hands the run to the thread; stop raises
 * the run's flag, waits, removes the icon and gives up its share of the run. The s_ variables
 * belong to the calling side and have no lock, so starting, stopping and asking must happen on one
 * thread; the polling thread works on its run and does not read them.
 */
#include "src32/wnx/shell/midiactivity/MidiActivityMonitor.h"

#include <new>

#include "seqeng/realtime/entry/SeqEngine.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/RegKey.h"

namespace {

const char kKey[] = "MIDI Activity Monitor";
// Indexed by the activity state, with input in bit 0 and output in bit 1: state 2 is IN0_OUT1.
const char* const kIconNames[4] = {"IN0_OUT0", "IN1_OUT0", "IN0_OUT1", "IN1_OUT1"};
const UINT kIconId = 1;

// What one run of the thread shares with the UI thread. Each run has its
// own: a thread left running after a timed-out stop keeps reading its own
// stop flag, which a later start never clears. Freed by the last of the
// two owners.
struct MonitorRun
{
    volatile LONG stop = 0;
    volatile LONG shown = 0;
    // One share is the thread's and one is held through s_run; both are counted before the thread
    // exists.
    volatile LONG owners = 2;
    unsigned long residue = 200;
    HICON icons[4] = {};
    char tip[64] = "";
};

HANDLE s_thread = nullptr;
MonitorRun* s_run = nullptr;
unsigned long s_residue = 200;
char s_tip[64] = "";

void release(MonitorRun* run)
{
    if (::InterlockedDecrement(&run->owners) == 0)
        delete run;
}

bool notify(DWORD message, const MonitorRun& run, int state)
{
    NOTIFYICONDATAA data = {};
    data.cbSize = sizeof data;
    // The shell knows an icon by window and id together, so adding, changing and deleting all use
    // a null window and kIconId.
    data.hWnd = nullptr;
    data.uID = kIconId;
    data.uFlags = NIF_ICON | NIF_TIP;
    data.hIcon = run.icons[state];
    lstrcpynA(data.szTip, run.tip, sizeof data.szTip);
    return MidiActivityNotify && MidiActivityNotify(message, &data);
}

DWORD WINAPI monitorThread(void* parameter)
{
    MonitorRun* run = static_cast<MonitorRun*>(parameter);
    try
    {
        ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
        while (!run->stop)
        {
            const unsigned long state = SeqGetMidiActivity(run->residue);
            // A state above 3 has no icon and is ignored, and an unchanged one costs no call to
            // the shell.
            if (state < 4 && static_cast<LONG>(state) != run->shown)
            {
                notify(NIM_MODIFY, *run, static_cast<int>(state));
                ::InterlockedExchange(&run->shown, static_cast<LONG>(state));
            }
            ::Sleep(20);
        }
    }
    catch (...)
    {
    }
    // Also reached after an exception, so the thread's share is given up in either case.
    release(run);
    return 0;
}

// Stops the running monitor, waiting up to wait ms for its thread.
int stop(DWORD wait)
{
    if (!s_thread)
        return 0;
    MonitorRun* run = s_run;
    ::InterlockedExchange(&run->stop, 1);
    ::WaitForSingleObject(s_thread, wait);
    NOTIFYICONDATAA data = {};
    data.cbSize = sizeof data;
    data.uID = kIconId;
    if (MidiActivityNotify)
        MidiActivityNotify(NIM_DELETE, &data);
    ::CloseHandle(s_thread);
    s_thread = nullptr;
    s_run = nullptr;
    release(run);
    return 1;
}

} // namespace

BOOL(WINAPI* MidiActivityNotify)(DWORD message, PNOTIFYICONDATAA data) = ::Shell_NotifyIconA;

void MidiActivityInit()
{
    // Loaded even when the monitor stays off, since ToggleMidiActivity may start it later.
    lstrcpynA(s_tip, LoadProgramString(IDS_MIDI_ACTIVITY_TIP).c_str(), sizeof s_tip);
    CRegKey key(kKey, CRegKey::Read, CRegKey::User);
    if (key.GetDword("Enabled", 1) != 0)
    {
        s_residue = key.GetDword("Residue", 200);
        MidiActivityStart();
    }
}

int MidiActivityStart()
{
    if (s_thread)
        return 0;
    MonitorRun* run = new (std::nothrow) MonitorRun;
    if (!run)
        return 0;
    run->residue = s_residue;
    lstrcpynA(run->tip, s_tip, sizeof run->tip);
    for (int i = 0; i < 4; ++i)
        run->icons[i] = ::LoadIconA(g_hInstance, kIconNames[i]);
    // The icon must exist before the thread starts, because the thread only modifies it. State 0
    // here matches the initial value of shown.
    if (!notify(NIM_ADD, *run, 0))
    {
        delete run;
        return 0;
    }
    DWORD id = 0;
    HANDLE thread = ::CreateThread(nullptr, 0, monitorThread, run, 0, &id);
    // No thread took its share, so the run is deleted directly; release would only lower the count
    // to 1.
    if (!thread)
    {
        NOTIFYICONDATAA data = {};
        data.cbSize = sizeof data;
        data.uID = kIconId;
        MidiActivityNotify(NIM_DELETE, &data);
        delete run;
        return 0;
    }
    s_run = run;
    s_thread = thread;
    return 1;
}

int MidiActivityStop()
{
    return stop(5000);
}

void MidiActivityShutdown()
{
    stop(INFINITE);
}

void ToggleMidiActivity()
{
    // Read before the switch, because MidiActivityStop clears s_thread.
    const bool wasOn = s_thread != nullptr;
    if (wasOn)
        MidiActivityStop();
    else
        MidiActivityStart();
    CRegKey key(kKey, CRegKey::Write, CRegKey::User);
    key.SetDword("Enabled", wasOn ? 0 : 1);
}

bool IsMidiActivityOn()
{
    return s_thread != nullptr;
}

int GetMidiActivityShownState()
{
    return s_run ? static_cast<int>(s_run->shown) : -1;
}

unsigned long GetMidiActivityResidue()
{
    return s_run ? s_run->residue : s_residue;
}
