/*
 * Writes input played while the transport is stopped into one stream, each event at the current
 * step time, so keys held together form a chord. OnData counts keys down and up; when the count
 * returns to zero it advances the step time and posts StepMessage. SetProps supplies time,
 * duration, velocity and step, which the constructor leaves at 0. One critical section guards
 * these values between the input thread and the host.
 */
#include "seqeng/realtime/record/StepRecordObserver.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/realtime/record/ShortMessage.h"
#include "seqeng/realtime/record/SysxChunks.h"

namespace
{
const int StepRecordObserverAllNotesOff = 123;

// Holds a critical section for a scope.
class Hold
{
public:
    explicit Hold(CRITICAL_SECTION& lock) : m_lock(lock) { EnterCriticalSection(&m_lock); }
    ~Hold() { LeaveCriticalSection(&m_lock); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    CRITICAL_SECTION& m_lock;
};
} // namespace

StepRecordObserver::StepRecordObserver(CStream* stream, HWND window)
    : m_lTime(0), m_pStream(stream), m_hWnd(window), m_wDuration(0), m_nVelocity(0), m_lStep(0), m_nHeldKeys(0)
{
    InitializeCriticalSection(&m_lock);
}

StepRecordObserver::~StepRecordObserver()
{
    DeleteCriticalSection(&m_lock);
}

// Changes the four values together under the lock, so no event is entered with a mix of old and
// new ones. The count of held keys stays, so a chord in progress still completes.
void StepRecordObserver::SetProps(long time, uint16_t duration, int velocity, long step)
{
    Hold hold(m_lock);
    m_lTime = time;
    m_wDuration = duration;
    m_nVelocity = velocity;
    m_lStep = step;
}

long StepRecordObserver::GetStepTime()
{
    Hold hold(m_lock);
    return m_lTime;
}

void StepRecordObserver::OnData(DWORD message)
{
    Hold hold(m_lock);
    if (!m_pStream)
        return;
    const ShortMessage m(message);
    if (!m.IsChannelMessage())
        return;
    const int channel = m.channel;
    const int data1 = m.data1;
    const int data2 = m.data2;
    CEvent event;
    switch (m.kind)
    {
    case 0x90:
        if (data2 > 0)
        {
            ++m_nHeldKeys;
            event = CEvent(CEvent::Note);
            event.SetKey(data1);
            event.SetVel(m_nVelocity != 0 ? m_nVelocity : data2);
            event.SetDur(m_wDuration);
            break;
        }
        // A note-on of velocity 0 is a note-off.
        // fall through
    case 0x80:
        // The release of a key pressed before step recording began ends
        // no chord: without this the count would stay below zero and no
        // later chord would complete.
        if (m_nHeldKeys == 0)
            return;
        // With step time 480, step 120 and three keys held, the first two releases only lower the
        // count to 2 and 1; the third makes it 0 and moves the time to 600. A step of 0 keeps the
        // time, but the window is still told.
        if (--m_nHeldKeys == 0)
        {
            if (m_lStep != 0)
                m_lTime += m_lStep;
            // Posted, never sent: the input thread does not wait for the window.
            if (m_hWnd)
                PostMessageA(m_hWnd, StepMessage, 0, 0);
        }
        return;
    case 0xA0:
        event = CEvent(CEvent::KeyAft, data1, data2);
        break;
    case 0xB0:
        if (data1 == StepRecordObserverAllNotesOff)
            return;
        event = CEvent(CEvent::Control, data1, data2);
        break;
    case 0xC0:
    {
        CEvent patch(CEvent::Patch, -1, data1);
        patch.SetMidiChan(channel);
        patch.SetTime(m_lTime);
        CInstrument::CombineBankAndPatch(patch, m_pStream, m_pStream->GetLength(), 1);
        // Returns instead of breaking, because the patch has already been handed to the stream and
        // the common Append below would add another event.
        return;
    }
    case 0xD0:
        event = CEvent(CEvent::ChanAft, data1);
        break;
    case 0xE0:
        event = CEvent(CEvent::Wheel);
        event.SetWheelLSB(static_cast<uint8_t>(data1));
        event.SetWheelMSB(static_cast<uint8_t>(data2));
        break;
    default:
        return;
    }
    event.SetMidiChan(channel);
    event.SetTime(m_lTime);
    m_pStream->Append(event);
}

void StepRecordObserver::OnSysxData(const BYTE* data, WORD length)
{
    Hold hold(m_lock);
    if (!m_pStream)
        return;
    AppendSysxChunks(m_pStream, m_lTime, data, static_cast<int>(length));
}
