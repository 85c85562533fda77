// The bank-select messages of the wire and the Patch event that carries its
// bank: folding them in when events come in (recording, song files) and
// expanding them when events go out (song files, play buffers).
#include "seqeng/model/instruments/Instrument.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"

namespace
{
// How far before the patch change its bank-select messages may lie: a
// patch change of 100 + bank is sent just before, controllers may come a
// beat earlier.
const unsigned long kPatch100Window = 15;
const unsigned long kControllerWindow = 480;
const int kLargestBank = 16383;

// Walks back from position from - 1 to the first event of the window before
// time and gives the position of the first event that matches, or -1. A
// Note passed on the way clears *removable.
template <class Match>
int findBefore(const CStream& stream, int from, unsigned long time, unsigned long window, int* removable,
               Match match)
{
    for (int i = from - 1; i >= 0; --i)
    {
        long eventTime;
        const CEvent& event = stream.GetRefAt(i, &eventTime);
        if (static_cast<unsigned long>(eventTime) + window < time)
            return -1;
        if (event.GetType() == CEvent::Note)
            *removable = 0;
        if (match(event))
            return i;
    }
    return -1;
}

CEvent controlAt(long time, int channel, int controller, int value)
{
    CEvent event(CEvent::Control, controller, value);
    event.SetMidiChan(channel);
    event.SetTime(time);
    return event;
}

CEvent patchAt(long time, int channel, int patch)
{
    CEvent event(CEvent::Patch, -1, patch);
    event.SetMidiChan(channel);
    event.SetTime(time);
    return event;
}

int patchOfBank(int bank)
{
    return bank + 100 <= 127 ? bank + 100 : 127;
}

int ctrl32OfBank(int bank)
{
    return bank < 128 ? bank : (bank >> 7) & 127;
}
} // namespace

int CInstrument::CombineBankAndPatch(const CEvent& patch, CStream* stream, int index, int removeBankEvents)
{
    const unsigned long time = static_cast<unsigned long>(patch.GetTime());
    const int channel = patch.GetMidiChan();
    int bank = -1;
    int method = BankSelNormal;
    int searchFrom = index;
    int removable = removeBankEvents;

    const int patch100 =
        index > 0 ? findBefore(*stream, index, time, kPatch100Window, &removable,
                               [channel](const CEvent& e) {
                                   return e.GetType() == CEvent::Patch && e.GetMidiChan() == channel
                                          && e.GetPatch() >= 100;
                               })
                  : -1;
    if (patch100 >= 0)
    {
        method = BankSelPatch100;
        bank = stream->GetRefAt(patch100, nullptr).GetPatch() - 100;
        if (removable)
        {
            stream->RemoveAt(patch100);
            --index;
        }
    }
    else
    {
        removable = removeBankEvents;
        auto controller = [channel](int number) {
            return [channel, number](const CEvent& e) {
                return e.GetType() == CEvent::Control && e.GetMidiChan() == channel && e.GetCtrlNum() == number;
            };
        };
        // A note passed by a search that finds nothing says nothing of the
        // controller found further on: each search clears removal only for
        // what it finds. Otherwise a controller 0 beyond a note searched in
        // vain for a controller 32 would be folded in and also stay, and a
        // song file would gain one more bank select with every save.
        int removable32 = removable;
        const int ctrl32 =
            searchFrom > 0 ? findBefore(*stream, searchFrom, time, kControllerWindow, &removable32, controller(32))
                           : -1;
        if (ctrl32 >= 0)
        {
            removable = removable32;
            method = BankSelCtrl32;
            bank = stream->GetRefAt(ctrl32, nullptr).GetCtrlVal();
            searchFrom = ctrl32;
            if (removable)
            {
                stream->RemoveAt(ctrl32);
                --index;
            }
        }
        int removable0 = removable;
        const int ctrl0 =
            searchFrom > 0 ? findBefore(*stream, searchFrom, time, kControllerWindow, &removable0, controller(0)) : -1;
        if (ctrl0 >= 0)
        {
            removable = removable0;
            const int value = stream->GetRefAt(ctrl0, nullptr).GetCtrlVal();
            if (bank == -1)
            {
                method = BankSelCtrl0;
                bank = value;
            }
            else
            {
                method = BankSelNormal;
                bank += value * 128;
            }
            if (removable)
            {
                stream->RemoveAt(ctrl0);
                --index;
            }
        }
    }

    CEvent combined(patch);
    combined.SetBankSelectMethod(method);
    combined.SetBank(bank);
    return stream->InsertAt(index, combined);
}

int CInstrument::SeparateBankAndPatch(BankSelMethod method, int bank, int patch, int channel, CStream* stream,
                                      long time, int index)
{
    if (bank != -1)
    {
        switch (method)
        {
        case BankSelNormal:
            if (bank < 0 || bank > kLargestBank)
                return 0;
            if (!stream->InsertAt(index++, controlAt(time, channel, 0, (bank >> 7) & 127))
                || !stream->InsertAt(index++, controlAt(time, channel, 32, bank & 127)))
                return 0;
            break;
        case BankSelCtrl0:
            if (!stream->InsertAt(index++, controlAt(time, channel, 0, bank & 127)))
                return 0;
            break;
        case BankSelCtrl32:
            if (!stream->InsertAt(index++, controlAt(time, channel, 32, ctrl32OfBank(bank))))
                return 0;
            break;
        case BankSelPatch100:
            if (!stream->InsertAt(index++, patchAt(time, channel, patchOfBank(bank))))
                return 0;
            break;
        default:
            return 0;
        }
    }
    if (patch != -1 && !stream->InsertAt(index, patchAt(time, channel, patch & 127)))
        return 0;
    return 1;
}

int CInstrument::SeparateBankAndPatch(const CEvent& patch, CStream* stream, int index)
{
    return SeparateBankAndPatch(static_cast<BankSelMethod>(patch.GetBankSelectMethod()), patch.GetBank(),
                                patch.GetPatch(), patch.GetMidiChan(), stream, patch.GetTime(), index);
}

unsigned int CInstrument::SeparateBankAndPatch(const CEvent& patch, CEvent* const events)
{
    const int bank = patch.GetBank();
    const int number = patch.GetPatch();
    const int method = patch.GetBankSelectMethod();
    if (bank != -1 && (method < BankSelNormal || method > BankSelPatch100 || bank < 0 || bank > kLargestBank))
        return 0;

    unsigned int count = 0;
    // Each slot is emptied before it takes its kind, so nothing an earlier
    // event left in the caller's array (a bank in a reused Patch slot) rides
    // along into the new event.
    auto next = [&](CEvent::Type type) -> CEvent& {
        CEvent& event = events[count++];
        event.SetType(CEvent::None);
        event.SetType(type);
        event.SetTime(patch.GetTime());
        event.SetMidiChan(patch.GetMidiChan());
        return event;
    };
    if (bank != -1)
    {
        switch (method)
        {
        case BankSelNormal:
        {
            CEvent& high = next(CEvent::Control);
            high.SetCtrlNum(0);
            high.SetCtrlVal((bank >> 7) & 127);
            CEvent& low = next(CEvent::Control);
            low.SetCtrlNum(32);
            low.SetCtrlVal(bank & 127);
            break;
        }
        case BankSelCtrl0:
        {
            CEvent& event = next(CEvent::Control);
            event.SetCtrlNum(0);
            event.SetCtrlVal(bank & 127);
            break;
        }
        case BankSelCtrl32:
        {
            CEvent& event = next(CEvent::Control);
            event.SetCtrlNum(32);
            event.SetCtrlVal(ctrl32OfBank(bank));
            break;
        }
        default:
            next(CEvent::Patch).SetPatch(patchOfBank(bank));
            break;
        }
    }
    if (number != -1)
        next(CEvent::Patch).SetPatch(number & 127);
    return count;
}

unsigned int CInstrument::GetBankAndPatchMessages(const CEvent& patch, int channel, unsigned long* const messages)
{
    const unsigned long control = 0xB0 | (static_cast<unsigned long>(channel) & 0x0F);
    const unsigned long change = 0xC0 | (static_cast<unsigned long>(channel) & 0x0F);
    const int bank = patch.GetBank();
    unsigned int count = 0;
    auto add = [&](unsigned long status, int data1, int data2) {
        messages[count++] = status | ((static_cast<unsigned long>(data1) & 0x7F) << 8)
                            | ((static_cast<unsigned long>(data2) & 0x7F) << 16);
    };
    if (bank != -1)
    {
        switch (patch.GetBankSelectMethod())
        {
        case BankSelNormal:
            if (bank < 0 || bank > kLargestBank)
                return 0;
            add(control, 0, (bank >> 7) & 127);
            add(control, 32, bank & 127);
            break;
        case BankSelCtrl0:
            add(control, 0, bank & 127);
            break;
        case BankSelCtrl32:
            add(control, 32, ctrl32OfBank(bank));
            break;
        case BankSelPatch100:
            add(change, patchOfBank(bank), 0);
            break;
        default:
            return 0;
        }
    }
    if (patch.GetPatch() != -1)
        add(change, patch.GetPatch() & 127, 0);
    return count;
}
