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

// The bank-select messages that a patch change takes up: walking back from
// the patch's position, the nearest patch change of 100 or more within
// kPatch100Window ticks (the method that selects a bank by a patch change)
// when nothing else selects the bank nearer to it, else the nearest
// controller 32 and the nearest controller 0, in either order, within
// kControllerWindow ticks. A patch change of the channel ends the walk: the
// bank selects before it were taken up by it.
struct BankSelects
{
    int patch100;
    int ctrl0;
    int ctrl32;
    // Whether a note lies between the message and the patch (it then stays).
    bool patch100Kept;
    bool ctrl0Kept;
    bool ctrl32Kept;
};

BankSelects findBankSelects(const CStream& stream, int index, unsigned long time, int channel)
{
    BankSelects found = {-1, -1, -1, false, false, false};
    bool notePassed = false;
    for (int i = index - 1; i >= 0; --i)
    {
        long eventTime;
        const CEvent& event = stream.GetRefAt(i, &eventTime);
        const unsigned long at = static_cast<unsigned long>(eventTime);
        if (at + kControllerWindow < time)
            break;
        const CEvent::Type type = event.GetType();
        if (type == CEvent::Note)
        {
            notePassed = true;
            continue;
        }
        if (event.GetMidiChan() != channel)
            continue;
        if (type == CEvent::Patch)
        {
            // A patch change that selected a bank of its own is a program.
            const bool selectsBank = static_cast<signed char>(event.GetPatch()) >= 100 && event.GetBank() == -1;
            if (selectsBank && at + kPatch100Window >= time && found.ctrl0 < 0 && found.ctrl32 < 0)
            {
                found.patch100 = i;
                found.patch100Kept = notePassed;
            }
            break;
        }
        if (type != CEvent::Control)
            continue;
        if (event.GetCtrlNum() == 32 && found.ctrl32 < 0)
        {
            found.ctrl32 = i;
            found.ctrl32Kept = notePassed;
        }
        else if (event.GetCtrlNum() == 0 && found.ctrl0 < 0)
        {
            found.ctrl0 = i;
            found.ctrl0Kept = notePassed;
        }
    }
    return found;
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
    int removed[2];
    return CombineBankAndPatch(patch, stream, index, removeBankEvents, removed);
}

int CInstrument::CombineBankAndPatch(const CEvent& patch, CStream* stream, int index, int removeBankEvents,
                                     int removed[2])
{
    const int channel = patch.GetMidiChan();
    const BankSelects found =
        findBankSelects(*stream, index, static_cast<unsigned long>(patch.GetTime()), channel);
    int bank = -1;
    int method = BankSelNormal;
    // Removed from the last position back, so that the others keep theirs.
    int removals[2] = {-1, -1};
    // A patch change that selects a bank stands for the bank only where it
    // leaves the stream: kept as well, it would be sent once as a program
    // change of its own and once more for the bank, and a song file would
    // gain a program change with every save.
    if (found.patch100 >= 0 && removeBankEvents && !found.patch100Kept)
    {
        method = BankSelPatch100;
        bank = stream->GetRefAt(found.patch100, nullptr).GetPatch() - 100;
        removals[0] = found.patch100;
    }
    else if (found.patch100 < 0)
    {
        if (found.ctrl32 >= 0)
        {
            method = BankSelCtrl32;
            bank = stream->GetRefAt(found.ctrl32, nullptr).GetCtrlVal();
        }
        if (found.ctrl0 >= 0)
        {
            const int value = stream->GetRefAt(found.ctrl0, nullptr).GetCtrlVal();
            method = bank == -1 ? BankSelCtrl0 : BankSelNormal;
            bank = bank == -1 ? value : bank + value * 128;
        }
        const int ctrl32 = found.ctrl32Kept ? -1 : found.ctrl32;
        const int ctrl0 = found.ctrl0Kept ? -1 : found.ctrl0;
        removals[0] = ctrl0 > ctrl32 ? ctrl0 : ctrl32;
        removals[1] = ctrl0 > ctrl32 ? ctrl32 : ctrl0;
    }
    removed[0] = removed[1] = -1;
    if (removeBankEvents)
    {
        for (int k = 0; k < 2; ++k)
        {
            if (removals[k] < 0)
                continue;
            stream->RemoveAt(removals[k]);
            removed[k] = removals[k];
            --index;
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
