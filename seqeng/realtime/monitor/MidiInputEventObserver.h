// CMidiInputMonitor::CEventObserver: a ready-made input observer that turns the raw
// messages into song events at time 0, folding controller sequences into
// RPN and NRPN events, and hands each to OnEvent.
#pragma once

#include "seqeng/SeqApi.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/realtime/monitor/MidiInputMonitor.h"

class RpnTranslator;

class SEQENG_API CMidiInputMonitor::CEventObserver : public CMidiInputMonitor::CObserver
{
public:
    CEventObserver();
    ~CEventObserver() override;
    CEventObserver(const CEventObserver&) = delete;
    CEventObserver& operator=(const CEventObserver&) = delete;

    // Notes (velocity above 0), key and channel aftertouch, wheel and
    // controllers (All Notes Off and controllers the translator absorbs
    // excepted) become events; note-offs, patch changes and system messages
    // deliver nothing.
    void OnData(DWORD message) override;
    // A system-exclusive data event of the buffer's bytes.
    void OnSysxData(const BYTE* data, WORD length) override;

protected:
    virtual void OnEvent(const CEvent& event) = 0;

private:
    RpnTranslator* m_pTranslator; // null when it could not be made
    CEvent m_lastEvent;           // built from the latest message that made one
};
