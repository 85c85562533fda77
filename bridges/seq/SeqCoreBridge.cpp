// The 81 operations of the sequencer core bridge: each builds its routine's
// parameter words, calls the routine and converts its result. "None"
// results give the caller 0, except where the engine reads the result to
// learn whether a port opened, started, stopped, sent or cached: those pass
// the routine's 16-bit result through, so that a failure is not taken for
// success.
#include "bridges/seq/SeqCoreBridge.h"

#include "bridges/seq/SeqThunk.h"

#include <cstring>

namespace {

// A pointer parameter gets a selector over the reach of a 16:16 address.
const uint32_t kPointerLimit = 0x10000;

// Gives the flat address itself as a 32-bit number, for the places where a flat pointer has to
// cross rather than a 16:16 address: Open's callback, SetCoreAdvise's object and the two pointers
// CallWithHeader puts back.
uint32_t Flat(const void* p)
{
    return ThunkFlatToLong(p);
}

// Marks the operations whose result fills all of DX:AX. Sent through the 16-bit conversion
// instead, a result such as 0x00012345 would lose its upper word and arrive as 0x2345.
uint32_t Result32(uint32_t dxax)
{
    return dxax;
}

} // namespace

// Each routine call of the class ends here. The number alone picks the routine, and nothing here
// compares the frame with what that routine expects, so a wrong number or a missing word goes
// unnoticed on this side. The connection record must already be connected, which DllMain does at
// process attach.
uint32_t SeqCoreBridge::Call(unsigned routine, const ThunkFrame& frame)
{
    return ThunkCall(&thk_ThunkData32, routine, frame.Words(), frame.Count());
}

// The frame is built anew for each call, so the callers can append to it freely. The handle takes
// the first two words and the operation's own parameters follow in the order of the calls chained
// on.
ThunkFrame SeqCoreBridge::WithHandle() const
{
    ThunkFrame frame;
    frame.Dword(handle_);
    return frame;
}

// Works on a private copy because the caller's record holds flat pointers, which the routine
// cannot follow. The caller's record is written only once, after the call, when the copy's
// pointers are flat again.
uint32_t SeqCoreBridge::CallWithHeader(unsigned routine, unsigned long a, void* header, unsigned long c)
{
    if (!header)
        return Call(routine, ThunkFrame().Word(a).Dword(0).Word(c));
    // The copy carries 16:16 addresses; afterwards the caller's record gets
    // what the routine left in it, with flat pointers again.
    seqthunk::MidiHeader16 copy;
    // The header comes untyped, so its bytes are copied instead of being read through a cast. The
    // caller must supply at least a whole MidiHeader16.
    std::memcpy(&copy, header, sizeof copy);
    // These two stay in scope until the method returns, so their 16:16 addresses outlast both the
    // call and the translation back to flat pointers below.
    ThunkCallAddress data(ThunkLongToFlat(copy.data), kPointerLimit);
    ThunkCallAddress link(ThunkLongToFlat(copy.link), kPointerLimit);
    copy.data = data.Get();
    copy.link = link.Get();
    uint32_t result;
    {
        // The inner block ends the record's own address before the copy's fields are read again.
        // Its limit is the exact size of the copy, since the routine needs to reach no further
        // than that.
        ThunkCallAddress record(&copy, sizeof copy);
        result = Call(routine, ThunkFrame().Word(a).Dword(record.Get()).Word(c));
    }
    // The fields are translated from what the copy holds now, not restored from the old values,
    // because the routine may have changed them. A zero address stays zero and is not looked up.
    copy.data = copy.data ? Flat(ThunkGetVDMPointer(copy.data, 0, TRUE)) : 0;
    copy.link = copy.link ? Flat(ThunkGetVDMPointer(copy.link, 0, TRUE)) : 0;
    std::memcpy(header, &copy, sizeof copy);
    return ThunkResult16(result);
}

// Suppose the caller's variable holds 0xABCD0000 and the routine stores 7 in the lower word: the
// variable then reads 0xABCD0007, and the mask leaves 7. Callers therefore need not clear it
// first. A null pointer skips the mask.
uint32_t SeqCoreBridge::CallWithResultValue(unsigned routine, unsigned long a, unsigned long* out)
{
    uint32_t result;
    {
        // The address covers just the one variable, and the block ends it before the variable is
        // masked.
        ThunkCallAddress value(out, sizeof *out);
        result = Call(routine, ThunkFrame().Word(a).Dword(value.Get()));
    }
    // The 16-bit routine fills only the lower half.
    if (out)
        *out &= 0xFFFF;
    return ThunkResult16(result);
}

unsigned long SeqCoreBridge::Open(SeqCoreCallback callback)
{
    // All 32 bits are kept and tested. A handle of 0x00010000 has a zero lower word but still
    // counts as opened, which a test of the 16-bit result would miss.
    handle_ = Call(79, ThunkFrame().Dword(Flat(reinterpret_cast<const void*>(callback))));
    return handle_ != 0 ? 1 : 0;
}

unsigned long SeqCoreBridge::Close()
{
    return ThunkResult16(Call(78, WithHandle()));
}

// The address comes back just as the core gave it and cannot be dereferenced here; MapPointer is
// the operation that turns a SeqCoreAddress into a pointer. The same holds for GetRecordBuffers.
SeqCoreAddress SeqCoreBridge::GetPlayBuffers()
{
    return Result32(Call(77, WithHandle()));
}

SeqCoreAddress SeqCoreBridge::GetRecordBuffers()
{
    return Result32(Call(76, WithHandle()));
}

unsigned long SeqCoreBridge::OpenMidiOut(unsigned long* handle, unsigned long device16)
{
    // A named object, not a temporary inside the frame expression, keeps the address in being for
    // the whole call. The other operations that lend a pointer do the same.
    ThunkCallAddress out(handle, kPointerLimit);
    // The frame has no core handle, unlike the one in OpenMidiIn. Adding it would push the address
    // and the device two words along.
    return ThunkResult16(Call(75, ThunkFrame().Dword(out.Get()).Word(device16)));
}

unsigned long SeqCoreBridge::CloseMidiOut(unsigned long handle16)
{
    // The result is dropped, so a caller cannot tell from the 0 whether the port closed.
    Call(74, ThunkFrame().Word(handle16));
    return 0;
}

unsigned long SeqCoreBridge::ReservedSlot6(unsigned long a, void* header, unsigned long c)
{
    // ReservedSlot7 and ReservedSlot11 differ from this one only in the routine number. With a
    // header given, all three rewrite the caller's record after the call.
    return CallWithHeader(73, a, header, c);
}

unsigned long SeqCoreBridge::ReservedSlot7(unsigned long a, void* header, unsigned long c)
{
    return CallWithHeader(72, a, header, c);
}

unsigned long SeqCoreBridge::SendMidiOut(unsigned long handle16, unsigned long message)
{
    // The message travels as a full dword, while the port handle takes a single word. No core
    // handle goes first.
    return ThunkResult16(Call(71, ThunkFrame().Word(handle16).Dword(message)));
}

unsigned long SeqCoreBridge::ReservedSlot9(unsigned long a, unsigned long b, unsigned long c)
{
    Call(70, ThunkFrame().Word(a).Word(b).Word(c));
    return 0;
}

unsigned long SeqCoreBridge::ReservedSlot10(unsigned long a, unsigned long b, unsigned long c, unsigned long d)
{
    Call(69, ThunkFrame().Word(a).Word(b).Word(c).Word(d));
    return 0;
}

unsigned long SeqCoreBridge::ReservedSlot11(unsigned long a, void* header, unsigned long c)
{
    return CallWithHeader(68, a, header, c);
}

unsigned long SeqCoreBridge::ResetMidiOut(unsigned long handle16)
{
    return ThunkResult16(Call(67, ThunkFrame().Word(handle16)));
}

unsigned long SeqCoreBridge::CacheMidiOutPatches(unsigned long handle16, unsigned long bank16, uint16_t* patches,
                                                 unsigned long flags16)
{
    // The address reaches as far as a 16:16 one can, whatever the table's real size, because the
    // array's length is not known here. The caller has to supply a table as large as the routine
    // expects.
    ThunkCallAddress table(patches, kPointerLimit);
    return ThunkResult16(Call(66, ThunkFrame().Word(handle16).Word(bank16).Dword(table.Get()).Word(flags16)));
}

unsigned long SeqCoreBridge::CacheMidiOutDrumPatches(unsigned long handle16, unsigned long patch16, uint16_t* keys,
                                                     unsigned long flags16)
{
    ThunkCallAddress table(keys, kPointerLimit);
    return ThunkResult16(Call(65, ThunkFrame().Word(handle16).Word(patch16).Dword(table.Get()).Word(flags16)));
}

unsigned long SeqCoreBridge::ReservedSlot15(unsigned long a, unsigned long* out)
{
    return CallWithResultValue(64, a, out);
}

unsigned long SeqCoreBridge::OpenMidiIn(unsigned long* handle, unsigned long device16)
{
    ThunkCallAddress out(handle, kPointerLimit);
    // Input ports are opened with the core handle in front, so Open has to come first. Output
    // ports are opened without it.
    return ThunkResult16(Call(63, WithHandle().Dword(out.Get()).Word(device16)));
}

unsigned long SeqCoreBridge::CloseMidiIn(unsigned long handle16)
{
    Call(62, WithHandle().Word(handle16));
    return 0;
}

unsigned long SeqCoreBridge::StartMidiIn(unsigned long handle16)
{
    return ThunkResult16(Call(61, WithHandle().Word(handle16)));
}

unsigned long SeqCoreBridge::StopMidiIn(unsigned long handle16)
{
    // StartMidiIn sends the core handle and this one does not. The two frames look alike but must
    // not be made uniform.
    return ThunkResult16(Call(60, ThunkFrame().Word(handle16)));
}

unsigned long SeqCoreBridge::ReservedSlot20(unsigned long a, unsigned long* out)
{
    return CallWithResultValue(59, a, out);
}

unsigned long SeqCoreBridge::GetMidiActivity(unsigned long residue)
{
    Call(58, ThunkFrame().Dword(residue));
    return 0;
}

unsigned long SeqCoreBridge::StartClock(unsigned long source16, const void* smpteInfo)
{
    ThunkCallAddress info(smpteInfo, kPointerLimit);
    return ThunkResult16(Call(57, WithHandle().Word(source16).Dword(info.Get())));
}

unsigned long SeqCoreBridge::SeekClock(long tick)
{
    // The cast keeps the bit pattern, so a negative tick survives the crossing: -1 goes as
    // 0xFFFFFFFF. RunClock and SetLoop pass their ticks the same way.
    return ThunkResult16(Call(56, WithHandle().Dword(static_cast<uint32_t>(tick))));
}

unsigned long SeqCoreBridge::RunClock(long tick)
{
    return ThunkResult16(Call(55, WithHandle().Dword(static_cast<uint32_t>(tick))));
}

unsigned long SeqCoreBridge::StopClock()
{
    return ThunkResult16(Call(54, WithHandle()));
}

unsigned long SeqCoreBridge::AckSyncPosition()
{
    Call(53, WithHandle());
    return 0;
}

unsigned long SeqCoreBridge::GetSyncPosition(long* tick)
{
    ThunkCallAddress out(tick, kPointerLimit);
    // The position comes back through the pointer and the status through the result, so the two
    // must not be confused: the return value is never the tick.
    return ThunkResult16(Call(52, WithHandle().Dword(out.Get())));
}

unsigned long SeqCoreBridge::IsSyncRunning()
{
    return ThunkResult16(Call(51, WithHandle()));
}

unsigned long SeqCoreBridge::IsSyncStopped()
{
    return ThunkResult16(Call(50, WithHandle()));
}

long SeqCoreBridge::GetSyncQuarterFrames()
{
    // The result is made signed at 32 bits before it widens to the return type, so 0xFFFFFFFF
    // reads as -1. GetPosition does the same.
    return static_cast<int32_t>(Result32(Call(49, WithHandle())));
}

long SeqCoreBridge::GetPosition()
{
    return static_cast<int32_t>(Result32(Call(48, WithHandle())));
}

unsigned long SeqCoreBridge::QueryPlayDone()
{
    return ThunkResult16(Call(47, WithHandle()));
}

unsigned long SeqCoreBridge::SetPlayEnable(unsigned long enable)
{
    Call(46, WithHandle().Flag(enable));
    return 0;
}

unsigned long SeqCoreBridge::SetTrackProps(unsigned long track16, unsigned long mute, unsigned long keyPlus16,
                                           unsigned long velPlus16)
{
    Call(45, WithHandle().Word(track16).Flag(mute).Word(keyPlus16).Word(velPlus16));
    return 0;
}

unsigned long SeqCoreBridge::SetNoteMute(unsigned long track16, unsigned long mute, unsigned long chan16,
                                         unsigned long key16)
{
    // The five mutes from here to SetNrpnMute send frames of the same shape: track, flag, channel,
    // number. Only the routine number, 44 down to 40, tells them apart, so a mix-up would mute the
    // wrong kind of event without any error.
    Call(44, WithHandle().Word(track16).Flag(mute).Word(chan16).Word(key16));
    return 0;
}

unsigned long SeqCoreBridge::SetKeyAftMute(unsigned long track16, unsigned long mute, unsigned long chan16,
                                           unsigned long key16)
{
    Call(43, WithHandle().Word(track16).Flag(mute).Word(chan16).Word(key16));
    return 0;
}

unsigned long SeqCoreBridge::SetCtrlMute(unsigned long track16, unsigned long mute, unsigned long chan16,
                                         unsigned long ctrl16)
{
    Call(42, WithHandle().Word(track16).Flag(mute).Word(chan16).Word(ctrl16));
    return 0;
}

unsigned long SeqCoreBridge::SetRpnMute(unsigned long track16, unsigned long mute, unsigned long chan16,
                                        unsigned long rpn16)
{
    Call(41, WithHandle().Word(track16).Flag(mute).Word(chan16).Word(rpn16));
    return 0;
}

unsigned long SeqCoreBridge::SetNrpnMute(unsigned long track16, unsigned long mute, unsigned long chan16,
                                         unsigned long nrpn16)
{
    Call(40, WithHandle().Word(track16).Flag(mute).Word(chan16).Word(nrpn16));
    return 0;
}

unsigned long SeqCoreBridge::SetWheelMute(unsigned long track16, unsigned long mute, unsigned long chan16)
{
    // Wheel and channel aftertouch have no key or controller number, so this frame and the next
    // one end at the channel.
    Call(39, WithHandle().Word(track16).Flag(mute).Word(chan16));
    return 0;
}

unsigned long SeqCoreBridge::SetChanAftMute(unsigned long track16, unsigned long mute, unsigned long chan16)
{
    Call(38, WithHandle().Word(track16).Flag(mute).Word(chan16));
    return 0;
}

unsigned long SeqCoreBridge::SetTempo(unsigned long tempo16)
{
    Call(37, WithHandle().Word(tempo16));
    return 0;
}

unsigned long SeqCoreBridge::SetTempoRatio(unsigned long ratio16)
{
    Call(36, WithHandle().Word(ratio16));
    return 0;
}

unsigned long SeqCoreBridge::SetTimebase(unsigned long ppq16)
{
    Call(35, WithHandle().Word(ppq16));
    return 0;
}

unsigned long SeqCoreBridge::SetTempoClock(unsigned long time)
{
    // The time goes as a dword; the tempo, ratio and timebase setters above send a single word
    // each.
    Call(34, WithHandle().Dword(time));
    return 0;
}

unsigned long SeqCoreBridge::SetMeterBeats(unsigned long beats16)
{
    Call(33, WithHandle().Word(beats16));
    return 0;
}

unsigned long SeqCoreBridge::SetBeatClocks(unsigned long clocks16)
{
    Call(32, WithHandle().Word(clocks16));
    return 0;
}

unsigned long SeqCoreBridge::StartMetronome(unsigned long clocksIntoMeasure16, const void* block)
{
    // The settings are lent only for the length of this call, as the address ends when the method
    // returns.
    ThunkCallAddress settings(block, kPointerLimit);
    Call(31, WithHandle().Word(clocksIntoMeasure16).Dword(settings.Get()));
    return 0;
}

unsigned long SeqCoreBridge::StopMetronome()
{
    Call(30, WithHandle());
    return 0;
}

unsigned long SeqCoreBridge::SetCountIn(unsigned long ticks16)
{
    Call(29, WithHandle().Word(ticks16));
    return 0;
}

unsigned long SeqCoreBridge::GetCountInRemaining()
{
    // The signed conversion keeps a negative 16-bit count negative once the caller reads the
    // result as a long.
    return ThunkResult16Signed(Call(28, WithHandle()));
}

unsigned long SeqCoreBridge::GetClockCount()
{
    return Result32(Call(27, WithHandle()));
}

unsigned long SeqCoreBridge::GetClockPeriod()
{
    return Result32(Call(26, WithHandle()));
}

unsigned long SeqCoreBridge::GetClockRate()
{
    return Result32(Call(25, WithHandle()));
}

unsigned long SeqCoreBridge::SetTimerParam(unsigned long audioTakesPart)
{
    Call(24, WithHandle().Flag(audioTakesPart));
    return 0;
}

unsigned long SeqCoreBridge::GetTimeMasterCookie()
{
    // The routine numbers jump here: SetTimerParam uses 24, this and the next three operations use
    // 10 down to 7, and PrepareAudioClock goes on with 23. The numbers cannot be worked out from
    // the order of the methods.
    return Result32(Call(10, WithHandle()));
}

unsigned long SeqCoreBridge::GetTimeAdviseCookie()
{
    return Result32(Call(9, WithHandle()));
}

unsigned long SeqCoreBridge::SetAudioSampleRate(unsigned long rate)
{
    Call(8, WithHandle().Dword(rate));
    return 0;
}

unsigned long SeqCoreBridge::SetCoreAdvise(void* advise)
{
    // The object crosses as its flat address, with no selector made for it, like the callback in
    // Open.
    Call(7, WithHandle().Dword(Flat(advise)));
    return 0;
}

unsigned long SeqCoreBridge::PrepareAudioClock()
{
    Call(23, WithHandle());
    return 0;
}

unsigned long SeqCoreBridge::AdvanceAudioClock(unsigned long count)
{
    Call(22, WithHandle().Dword(count));
    return 0;
}

unsigned long SeqCoreBridge::SetAudioClockOrigin(unsigned long count)
{
    Call(21, WithHandle().Dword(count));
    return 0;
}

unsigned long SeqCoreBridge::ResetAudioClock(unsigned long count)
{
    Call(20, WithHandle().Dword(count));
    return 0;
}

unsigned long SeqCoreBridge::SetAudioClockPosition(unsigned long count)
{
    Call(19, WithHandle().Dword(count));
    return 0;
}

unsigned long SeqCoreBridge::RunAudioClock()
{
    Call(18, WithHandle());
    return 0;
}

unsigned long SeqCoreBridge::SetOutputProps(unsigned long transmitClock, unsigned long useStartNeverContinue,
                                            unsigned long handle16)
{
    Call(17, WithHandle().Flag(transmitClock).Flag(useStartNeverContinue).Word(handle16));
    return 0;
}

unsigned long SeqCoreBridge::SetInputProps(unsigned long eventMask16, unsigned long channelMask16)
{
    Call(16, WithHandle().Word(eventMask16).Word(channelMask16));
    return 0;
}

unsigned long SeqCoreBridge::SetMidiEcho(unsigned long mode16, unsigned long handle16, unsigned long chan16,
                                         unsigned long keyPlus16, unsigned long velPlus16,
                                         unsigned long localOnHandle16)
{
    // Six words follow the handle, and four of them are plain numbers that would be accepted in
    // any order, so the chain has to keep the routine's order exactly.
    Call(15, WithHandle().Word(mode16).Word(handle16).Word(chan16).Word(keyPlus16).Word(velPlus16).Word(localOnHandle16));
    return 0;
}

unsigned long SeqCoreBridge::SetLoop(unsigned long on, long start, long end)
{
    Call(14, WithHandle().Flag(on).Dword(static_cast<uint32_t>(start)).Dword(static_cast<uint32_t>(end)));
    return 0;
}

unsigned long SeqCoreBridge::EnableMidiMacro(unsigned long window16, unsigned long message16, unsigned long value16)
{
    Call(13, WithHandle().Word(window16).Word(message16).Word(value16));
    return 0;
}

unsigned long SeqCoreBridge::DisableMidiMacro()
{
    Call(12, WithHandle());
    return 0;
}

unsigned long SeqCoreBridge::GetLastMidiKeyPressed(unsigned long* key)
{
    ThunkCallAddress out(key, kPointerLimit);
    return ThunkResult16(Call(11, WithHandle().Dword(out.Get())));
}

unsigned long SeqCoreBridge::AllocSysxBuffers(unsigned long total16)
{
    return ThunkResult16(Call(6, WithHandle().Word(total16)));
}

unsigned long SeqCoreBridge::AddSysxBuffer(unsigned long perPort16, unsigned long handle16, unsigned long size16)
{
    // Converted as signed, unlike the result of AllocSysxBuffers, so a negative answer stays
    // distinct from a large count.
    return ThunkResult16Signed(Call(5, WithHandle().Word(perPort16).Word(handle16).Word(size16)));
}

unsigned long SeqCoreBridge::RemoveSysxBuffer(unsigned long handle16)
{
    Call(4, WithHandle().Word(handle16));
    return 0;
}

unsigned long SeqCoreBridge::GetSysxData(uint8_t* buffer256, unsigned long* length, unsigned long remove)
{
    // Both addresses stay in being until the method returns, so the routine can fill the bytes and
    // the length in one call.
    ThunkCallAddress buffer(buffer256, kPointerLimit);
    ThunkCallAddress out(length, kPointerLimit);
    return ThunkResult16(Call(3, WithHandle().Dword(buffer.Get()).Dword(out.Get()).Flag(remove)));
}

unsigned long SeqCoreBridge::ReservedSlot77()
{
    return ThunkResult16(Call(2, WithHandle()));
}

unsigned long SeqCoreBridge::FreeSysxBuffers()
{
    Call(1, WithHandle());
    return 0;
}

unsigned long SeqCoreBridge::SendSysx(unsigned long handle16, const void* data, unsigned long length)
{
    // A message longer than a segment's reach gets a selector as long as it.
    ThunkCallAddress bytes(data, length > kPointerLimit ? static_cast<uint32_t>(length) : kPointerLimit);
    // The length is a dword because it can pass 65,535. For 100 bytes the address above gets the
    // usual limit of 0x10000; for 0x18000 bytes it gets 0x18000.
    return ThunkResult16(Call(0, ThunkFrame().Word(handle16).Dword(bytes.Get()).Dword(length)));
}

void* SeqCoreBridge::MapPointer(SeqCoreAddress address, unsigned long size, unsigned long mode)
{
    // The one operation that calls no routine: the address is translated on this side. Any
    // non-zero mode becomes TRUE, the value CallWithHeader uses for its own translations.
    return ThunkGetVDMPointer(static_cast<uint32_t>(address), static_cast<uint32_t>(size), mode != 0);
}
