/*
 * Decodes each short input message into an event for the derived class's OnEvent, and wraps each
 * system-exclusive buffer in an event of its own. Controllers pass through the translator, which
 * is given the event kept from earlier messages and may change it, so messages must arrive here in
 * their original order. OnData ends by keeping the event it built for later calls; messages
 * dropped by an early return leave the kept event alone.
 */
#include "seqeng/realtime/monitor/MidiInputEventObserver.h"

#include "seqeng/model/events/RpnTranslator.h"

#include <new>

namespace
{
const int AllNotesOff = 123;
}

// A failed allocation leaves a null pointer, and OnData then delivers controllers untranslated.
CMidiInputMonitor::CEventObserver::CEventObserver() : m_pTranslator(new (std::nothrow) RpnTranslator)
{
}

CMidiInputMonitor::CEventObserver::~CEventObserver()
{
    delete m_pTranslator;
}

void CMidiInputMonitor::CEventObserver::OnData(DWORD message)
{
    // For example, 0x00403C92 splits into status 0x90, channel 2, data1 60 and data2 64.
    const int status = static_cast<int>(message & 0xF0);
    const int chan = static_cast<int>(message & 0x0F);
    const int data1 = static_cast<int>((message >> 8) & 0x7F);
    const int data2 = static_cast<int>((message >> 16) & 0x7F);
    CEvent fresh;
    switch (status)
    {
    case CEvent::Note:
        if (data2 == 0)
            return; // a note-on of velocity 0 is a note-off
        fresh = CEvent(CEvent::Note);
        fresh.SetKey(data1);
        fresh.SetVel(data2);
        fresh.SetDur(0);
        break;
    case CEvent::KeyAft:
        fresh = CEvent(CEvent::KeyAft, data1, data2);
        break;
    case CEvent::Control:
        // All Notes Off delivers nothing, but the default-constructed fresh still replaces
        // m_lastEvent below.
        if (data1 != AllNotesOff)
        {
            int result = RpnTranslator::StoreOut;
            if (m_pTranslator)
                result = m_pTranslator->Translate(0, chan, data1, data2, &m_lastEvent, &fresh);
            else
                fresh = CEvent(CEvent::Control, data1, data2);
            if (result == RpnTranslator::StoreOut)
            {
                fresh.SetMidiChan(chan);
                fresh.SetTime(0);
                OnEvent(fresh);
            }
            else if (result == RpnTranslator::PrevUpdated)
            {
                // The translator changed m_lastEvent in place, so that event goes out, and
                // m_lastEvent is then reset through the blank fresh.
                OnEvent(m_lastEvent);
                fresh = CEvent();
            }
            else
            {
                fresh = CEvent();
            }
        }
        m_lastEvent = fresh;
        return;
    case CEvent::ChanAft:
        fresh = CEvent(CEvent::ChanAft, data1);
        break;
    case CEvent::Wheel:
        fresh = CEvent(CEvent::Wheel);
        fresh.SetWheelLSB(static_cast<uint8_t>(data1));
        fresh.SetWheelMSB(static_cast<uint8_t>(data2));
        break;
    default:
        return; // note-off, patch change, system messages
    }
    fresh.SetMidiChan(chan);
    fresh.SetTime(0);
    OnEvent(fresh);
    m_lastEvent = fresh;
}

void CMidiInputMonitor::CEventObserver::OnSysxData(const BYTE* data, WORD length)
{
    CEvent event(CEvent::SysxData, data, static_cast<int>(length));
    event.SetTime(0);
    OnEvent(event);
}
