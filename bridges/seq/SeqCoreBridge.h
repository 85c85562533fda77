// The sequencer core object of Bridge16.DLL: each of the 81 operations
// forwards to one routine of the 16-bit core through the thunk layer, with
// its arguments turned into the routine's parameter words and its DX:AX
// result turned into the operation's result.
#pragma once

#include "bridges/thunk/ThunkLayer.h"
#include "seqeng/realtime/core/SeqCoreObject.h"

// Carries calls on the sequencer core across to 16-bit code. An operation lays its arguments out
// in a ThunkFrame, with the core handle first where its routine takes one, and Call sends the
// frame through this connection record. Pointers the routine is to follow are lent as 16:16
// addresses for the length of the call. The record is defined beside DllMain, which connects it at
// process attach; no operation that calls a routine can work before that. Open has to come next,
// since it obtains the handle that most later frames begin with.
extern "C" ThunkData32 thk_ThunkData32;

// The only state is the core handle, written by Open alone, and the DLL hands out one shared
// instance. Nothing here locks, so the class itself does not put calls from several threads in
// order. A parameter whose name ends in 16 is sent as one word.
class SeqCoreBridge final : public SeqCoreObject
{
public:
    // Returns 1 when the core gave a non-zero handle and 0 otherwise. A second call replaces the
    // handle held from the first.
    unsigned long Open(SeqCoreCallback callback) override;
    unsigned long Close() override;
    // The result is a core address, to be passed through MapPointer before it is read.
    SeqCoreAddress GetPlayBuffers() override;
    SeqCoreAddress GetRecordBuffers() override;
    // The port's handle arrives through the pointer; the return value is only the routine's 16-bit
    // status.
    unsigned long OpenMidiOut(unsigned long* handle, unsigned long device16) override;
    unsigned long CloseMidiOut(unsigned long handle16) override;
    // The header is read and written as a MidiHeader16 with flat pointers in it. It may be null.
    unsigned long ReservedSlot6(unsigned long a, void* header, unsigned long c) override;
    unsigned long ReservedSlot7(unsigned long a, void* header, unsigned long c) override;
    unsigned long SendMidiOut(unsigned long handle16, unsigned long message) override;
    unsigned long ReservedSlot9(unsigned long a, unsigned long b, unsigned long c) override;
    unsigned long ReservedSlot10(unsigned long a, unsigned long b, unsigned long c, unsigned long d) override;
    unsigned long ReservedSlot11(unsigned long a, void* header, unsigned long c) override;
    unsigned long ResetMidiOut(unsigned long handle16) override;
    // The array is lent to the routine for this call only.
    unsigned long CacheMidiOutPatches(unsigned long handle16, unsigned long bank16, uint16_t* patches,
                                      unsigned long flags16) override;
    unsigned long CacheMidiOutDrumPatches(unsigned long handle16, unsigned long patch16, uint16_t* keys,
                                          unsigned long flags16) override;
    // The result value is 16 bits wide, with the upper half of the caller's variable cleared.
    // ReservedSlot20 follows the same rule.
    unsigned long ReservedSlot15(unsigned long a, unsigned long* out) override;
    unsigned long OpenMidiIn(unsigned long* handle, unsigned long device16) override;
    unsigned long CloseMidiIn(unsigned long handle16) override;
    unsigned long StartMidiIn(unsigned long handle16) override;
    unsigned long StopMidiIn(unsigned long handle16) override;
    unsigned long ReservedSlot20(unsigned long a, unsigned long* out) override;
    // Gives 0 whatever the routine answers.
    unsigned long GetMidiActivity(unsigned long residue) override;
    unsigned long StartClock(unsigned long source16, const void* smpteInfo) override;
    unsigned long SeekClock(long tick) override;
    unsigned long RunClock(long tick) override;
    unsigned long StopClock() override;
    unsigned long AckSyncPosition() override;
    // The tick is stored through the pointer, and the return value is a separate 16-bit result.
    unsigned long GetSyncPosition(long* tick) override;
    unsigned long IsSyncRunning() override;
    unsigned long IsSyncStopped() override;
    // Signed, as is GetPosition: both can return negative values.
    long GetSyncQuarterFrames() override;
    long GetPosition() override;
    unsigned long QueryPlayDone() override;
    // Like the other setters, this returns 0 whatever the routine answers, so the 0 is no sign of
    // success or failure.
    unsigned long SetPlayEnable(unsigned long enable) override;
    unsigned long SetTrackProps(unsigned long track16, unsigned long mute, unsigned long keyPlus16,
                                unsigned long velPlus16) override;
    unsigned long SetNoteMute(unsigned long track16, unsigned long mute, unsigned long chan16, unsigned long key16) override;
    unsigned long SetKeyAftMute(unsigned long track16, unsigned long mute, unsigned long chan16, unsigned long key16) override;
    unsigned long SetCtrlMute(unsigned long track16, unsigned long mute, unsigned long chan16, unsigned long ctrl16) override;
    unsigned long SetRpnMute(unsigned long track16, unsigned long mute, unsigned long chan16, unsigned long rpn16) override;
    unsigned long SetNrpnMute(unsigned long track16, unsigned long mute, unsigned long chan16, unsigned long nrpn16) override;
    unsigned long SetWheelMute(unsigned long track16, unsigned long mute, unsigned long chan16) override;
    unsigned long SetChanAftMute(unsigned long track16, unsigned long mute, unsigned long chan16) override;
    unsigned long SetTempo(unsigned long tempo16) override;
    unsigned long SetTempoRatio(unsigned long ratio16) override;
    unsigned long SetTimebase(unsigned long ppq16) override;
    unsigned long SetTempoClock(unsigned long time) override;
    unsigned long SetMeterBeats(unsigned long beats16) override;
    unsigned long SetBeatClocks(unsigned long clocks16) override;
    unsigned long StartMetronome(unsigned long clocksIntoMeasure16, const void* block) override;
    unsigned long StopMetronome() override;
    unsigned long SetCountIn(unsigned long ticks16) override;
    // Declared unsigned by the interface, yet it can carry a negative count: read it as a long.
    unsigned long GetCountInRemaining() override;
    unsigned long GetClockCount() override;
    unsigned long GetClockPeriod() override;
    unsigned long GetClockRate() override;
    unsigned long SetTimerParam(unsigned long audioTakesPart) override;
    unsigned long GetTimeMasterCookie() override;
    unsigned long GetTimeAdviseCookie() override;
    unsigned long SetAudioSampleRate(unsigned long rate) override;
    // The object is passed by its flat address and is not copied here, so it remains the caller's.
    unsigned long SetCoreAdvise(void* advise) override;
    unsigned long PrepareAudioClock() override;
    unsigned long AdvanceAudioClock(unsigned long count) override;
    unsigned long SetAudioClockOrigin(unsigned long count) override;
    unsigned long ResetAudioClock(unsigned long count) override;
    unsigned long SetAudioClockPosition(unsigned long count) override;
    unsigned long RunAudioClock() override;
    unsigned long SetOutputProps(unsigned long transmitClock, unsigned long useStartNeverContinue,
                                 unsigned long handle16) override;
    unsigned long SetInputProps(unsigned long eventMask16, unsigned long channelMask16) override;
    unsigned long SetMidiEcho(unsigned long mode16, unsigned long handle16, unsigned long chan16, unsigned long keyPlus16,
                              unsigned long velPlus16, unsigned long localOnHandle16) override;
    unsigned long SetLoop(unsigned long on, long start, long end) override;
    unsigned long EnableMidiMacro(unsigned long window16, unsigned long message16, unsigned long value16) override;
    unsigned long DisableMidiMacro() override;
    unsigned long GetLastMidiKeyPressed(unsigned long* key) override;
    unsigned long AllocSysxBuffers(unsigned long total16) override;
    // Can carry a negative result in the unsigned return type, as GetCountInRemaining does.
    unsigned long AddSysxBuffer(unsigned long perPort16, unsigned long handle16, unsigned long size16) override;
    unsigned long RemoveSysxBuffer(unsigned long handle16) override;
    // The bytes go to the buffer and their number to the length pointer; the return value is the
    // routine's 16-bit result.
    unsigned long GetSysxData(uint8_t* buffer256, unsigned long* length, unsigned long remove) override;
    unsigned long ReservedSlot77() override;
    unsigned long FreeSysxBuffers() override;
    // Messages longer than 64 KB are allowed: the address is then given a limit equal to the
    // length.
    unsigned long SendSysx(unsigned long handle16, const void* data, unsigned long length) override;
    // Takes the addresses that GetPlayBuffers and GetRecordBuffers return. Only zero or non-zero
    // matters in the mode.
    void* MapPointer(SeqCoreAddress address, unsigned long size, unsigned long mode) override;

private:
    // The routine's DX:AX for the frame.
    static uint32_t Call(unsigned routine, const ThunkFrame& frame);
    // A frame that starts with the core handle.
    ThunkFrame WithHandle() const;
    // Routine with (W1, R2, W3): the header goes across as a copy.
    static uint32_t CallWithHeader(unsigned routine, unsigned long a, void* header, unsigned long c);
    // Routine with (W1, O2): the upper half of the result value is cleared.
    static uint32_t CallWithResultValue(unsigned routine, unsigned long a, unsigned long* out);

    // The core handle the 16-bit core's open returned; never cleared.
    uint32_t handle_ = 0;
};
