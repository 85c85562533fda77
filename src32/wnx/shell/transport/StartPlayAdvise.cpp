/*
 * Shows the progress of a start on the status line and keeps the program responsive while the
 * start waits. The engine's callbacks each end in the message pump, whose result is the answer to
 * the engine: nonzero gives up the start. Count-in and timecode reports may repeat, so the last
 * value shown is remembered and the text is rebuilt just when it changes.
 */
#include "src32/wnx/shell/transport/StartPlayAdvise.h"

#include <cstdio>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/loop/MessageLoop.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

IOurStartPlayAdvise::IOurStartPlayAdvise()
    : m_foregroundForSmpte(GetIniInt(nullptr, "ForegroundForSMPTE", 1))
{
    // "Chasing to %02u:%02u:%02u:%02u." once the string is filled in.
    char format[128];
    // The text is formatted twice: here the doubled percent signs shrink to single ones, so
    // "%%02u" becomes the "%02u" that OnSmpteTime fills in with the time.
    std::snprintf(format, sizeof format, "%s %%02u:%%02u:%%02u:%%02u.", LoadProgramString(IDS_CHASING_TO).c_str());
    m_chaseFormat = format;
}

IOurStartPlayAdvise::~IOurStartPlayAdvise()
{
    // Clears the line just when a wait was entered; a start that never waited leaves the text that
    // was there.
    if (m_waiting && TransportStatusLine)
        TransportStatusLine(nullptr);
}

void IOurStartPlayAdvise::enterWait()
{
    m_waiting = true;
}

void IOurStartPlayAdvise::show(const std::string& text)
{
    m_shown = text;
    if (TransportStatusLine)
        TransportStatusLine(text.c_str());
}

int IOurStartPlayAdvise::pumpAndAskCancel()
{
    int cancel = 0;
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
        {
            // Left for the main loop, which ends on it; the start gives up.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return 1;
        }
        if (msg.message == WM_KEYDOWN &&
            (msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN || msg.wParam == VK_SPACE))
        {
            // The cancel key is swallowed, not dispatched, so it can't also act as a command in
            // the window. The loop goes on until the queue is empty, and the cancel is reported
            // after that.
            cancel = 1;
            continue;
        }
        DispatchOneMessage(&msg);
    }
    return cancel;
}

int IOurStartPlayAdvise::OnCountIn(int beatsLeft)
{
    if (!m_waiting)
        enterWait();
    // beatsLeft counts down to 0 and is shown one higher: 3 gives "Count-in 4", 0 gives "Count-in
    // 1". The initial -1 makes the first report show.
    if (beatsLeft != m_lastCountIn)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%s %d", "Count-in", beatsLeft + 1);
        show(text);
        m_lastCountIn = beatsLeft;
    }
    return pumpAndAskCancel();
}

int IOurStartPlayAdvise::OnWaitMidiSync()
{
    enterWait();
    show(LoadProgramString(IDS_WAITING_MIDI_SYNC));
    return pumpAndAskCancel();
}

int IOurStartPlayAdvise::OnWaitSmpte(int smpteFormat)
{
    enterWait();
    switch (smpteFormat)
    {
    case 0: show("Waiting for 24 Frame SMPTE/MTC"); break;
    case 1: show("Waiting for 25 Frame SMPTE/MTC"); break;
    case 2: show("Waiting for 30 Drop-frame SMPTE/MTC"); break;
    default: show("Waiting for 30 Frame (Nondrop) SMPTE/MTC"); break;
    }
    return pumpAndAskCancel();
}

int IOurStartPlayAdvise::OnSmpteTime(int hours, int minutes, int seconds, int frames)
{
    if (frames != m_lastFrame)
    {
        // m_lastFrame is -1 until the first timecode arrives, so the window is brought to the
        // front once per start and not again on later frames.
        if (m_lastFrame == -1 && m_foregroundForSmpte && FrameWindow)
            ::SetForegroundWindow(FrameWindow);
        char text[160];
        std::snprintf(text, sizeof text, m_chaseFormat.c_str(), static_cast<unsigned>(hours),
                      static_cast<unsigned>(minutes), static_cast<unsigned>(seconds), static_cast<unsigned>(frames));
        show(text);
        m_lastFrame = frames;
    }
    return pumpAndAskCancel();
}

// This wait has no text of its own: the line keeps what it showed, and just the pump and the
// cancel keys work.
int IOurStartPlayAdvise::OnWaitSync()
{
    if (!m_waiting)
        enterWait();
    return pumpAndAskCancel();
}
