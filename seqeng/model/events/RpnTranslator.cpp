/*
 * Turns a stream of single controllers into whole parameter events, one channel at a time.
 * Parameter-number controllers only update the channel's parser and are absorbed; a later data
 * entry or step combines the stored halves into an event. A low data half may instead be merged
 * into the event the caller stored last, so the caller must pass that event and act on the result
 * code. Controllers that are not folded come out as plain Control events.
 */
#include "seqeng/model/events/RpnTranslator.h"

#include <atomic>

#include "seqeng/realtime/entry/SeqOptions.h"

namespace
{
// -1 until the setting is read, then 0 or 1.
std::atomic<int> g_translateRpn{-1};

enum Controller
{
    DataEntryHigh = 6,
    DataEntryLow = 38,
    DataIncrement = 96,
    DataDecrement = 97,
    NrpnLow = 98,
    NrpnHigh = 99,
    RpnLow = 100,
    RpnHigh = 101
};

const int MaxData = 16383;
}

int RpnTranslator::IsTranslationEnabled()
{
    int enabled = g_translateRpn.load();
    if (enabled < 0)
    {
        enabled = ReadSeqOption("TranslateRPN", 1) != 0 ? 1 : 0;
        // If the exchange fails, it writes the value found there into unread, which then becomes
        // the answer.
        int unread = -1;
        // A value set meanwhile by SetTranslationEnabled wins.
        if (!g_translateRpn.compare_exchange_strong(unread, enabled))
            enabled = unread;
    }
    return enabled;
}

void RpnTranslator::SetTranslationEnabled(int enabled)
{
    g_translateRpn.store(enabled ? 1 : 0);
}

RpnTranslator::RpnTranslator()
{
    Reset();
}

RpnTranslator::~RpnTranslator() = default;

void RpnTranslator::Reset()
{
    for (ChannelParser& parser : m_parsers)
        ResetParser(parser);
}

void RpnTranslator::ResetParser(ChannelParser& parser)
{
    parser.mode = ModeIdle;
    parser.paramHigh = 0;
    parser.paramLow = 0;
    parser.dataHigh = 0;
    parser.dataLow = 0;
}

void RpnTranslator::MakeControl(long time, int channel, int ctrlNum, int value, CEvent* out)
{
    *out = CEvent(CEvent::Control, ctrlNum, value);
    out->SetMidiChan(channel);
    out->SetTime(time);
}

void RpnTranslator::MakeParameterEvent(long time, int channel, const ChannelParser& parser, CEvent* out)
{
    *out = CEvent(parser.mode == ModeRpn ? CEvent::RPN : CEvent::NRPN,
                  parser.paramHigh * 128 + parser.paramLow, parser.dataHigh * 128 + parser.dataLow);
    out->SetMidiChan(channel);
    out->SetTime(time);
}

bool RpnTranslator::CompletesPrevious(long time, int channel, const ChannelParser& parser, const CEvent* prev)
{
    if (!prev)
        return false;
    const CEvent::Type kind = parser.mode == ModeRpn ? CEvent::RPN : CEvent::NRPN;
    // The previous event must still have a low half of 0, and must match in kind, parameter,
    // channel and time; otherwise a data half could be merged into an unrelated event.
    return prev->GetType() == kind && prev->GetCtrlNum() == parser.paramHigh * 128 + parser.paramLow &&
           prev->GetCtrlVal() == parser.dataHigh * 128 && prev->GetTime() >= time - DataEntryPairTicks &&
           prev->GetMidiChan() == channel;
}

int RpnTranslator::Translate(long time, int channel, int ctrlNum, int value, CEvent* prev, CEvent* out)
{
    if (!out)
        return Absorbed;
    // Only well-formed controllers take part in folding; anything else is
    // stored as it came (its channel held to 4 bits by the event).
    if (!IsTranslationEnabled() || channel < 0 || channel > 15 || ctrlNum < 0 || ctrlNum > 127 ||
        value < 0 || value > 127)
    {
        MakeControl(time, channel, ctrlNum, value, out);
        return StoreOut;
    }

    ChannelParser& parser = m_parsers[channel];
    // Without a selected parameter, data entry and steps have nothing to act on, so they leave the
    // switch and are stored as plain controllers.
    const bool selected = parser.mode != ModeIdle;

    switch (ctrlNum)
    {
    case RpnHigh:
    case NrpnHigh:
        parser.mode = ctrlNum == RpnHigh ? ModeRpn : ModeNrpn;
        parser.paramHigh = value;
        parser.paramLow = 0;
        // The old value belongs to the parameter selected before, so steps on the new one count
        // from 0.
        parser.dataHigh = 0;
        parser.dataLow = 0;
        return Absorbed;

    case RpnLow:
    case NrpnLow:
    {
        const int32_t mode = ctrlNum == RpnLow ? ModeRpn : ModeNrpn;
        // A high half left from the other kind of parameter must not combine with this low half.
        if (parser.mode != mode)
            parser.paramHigh = 0;
        parser.mode = mode;
        parser.paramLow = value;
        parser.dataHigh = 0;
        parser.dataLow = 0;
        return Absorbed;
    }

    case DataEntryHigh:
        if (!selected)
            break;
        parser.dataHigh = value;
        // The event goes out at once with a low half of 0: data entry 64 gives 8192.
        parser.dataLow = 0;
        MakeParameterEvent(time, channel, parser, out);
        return StoreOut;

    case DataEntryLow:
        if (!selected)
            break;
        parser.dataLow = value;
        if (CompletesPrevious(time, channel, parser, prev))
        {
            // The low seven bits are still 0, so OR adds the half: 8192 with 5 becomes 8197.
            prev->SetCtrlVal(prev->GetCtrlVal() | value);
            return PrevUpdated;
        }
        MakeParameterEvent(time, channel, parser, out);
        return StoreOut;

    case DataIncrement:
    case DataDecrement:
    {
        if (!selected)
            break;
        int data = parser.dataHigh * 128 + parser.dataLow;
        if (ctrlNum == DataIncrement)
        {
            if (data + 1 >= MaxData)
                return Absorbed;
            ++data;
        }
        else
        {
            if (data <= 0)
                return Absorbed;
            --data;
        }
        // The step carries between halves: 1 and 127 make 255, and one step up gives 256, stored
        // as 2 and 0.
        parser.dataHigh = data >> 7;
        parser.dataLow = data & 0x7F;
        MakeParameterEvent(time, channel, parser, out);
        return StoreOut;
    }

    default:
        break;
    }

    MakeControl(time, channel, ctrlNum, value, out);
    return StoreOut;
}
