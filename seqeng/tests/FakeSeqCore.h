// A sequencer core of the tests' own: it opens or refuses as told, counts
// its closes and hands out a record ring or none; every other operation
// does nothing.
#pragma once

#include "seqeng/realtime/core/SeqCoreLayouts.h"

// Answers from public fields that a test sets and reads directly. Open and Close count their
// calls, the two buffer getters hand out the addresses of members, and MapPointer turns such an
// address back into the same pointer, so the code under test works on memory that the test can
// look into. Apart from the activity value, the remaining operations return 0, keep none of their
// arguments and write through none of their pointers. No order of calls is enforced; a test has to
// judge it from the counters.
class FakeSeqCore : public SeqCoreObject
{
public:
    // Open returns this unchanged, so set it before the code under test opens the core.
    unsigned long openResult = 1;
    // Read afresh at each GetRecordBuffers call, so a change takes effect at once, even after
    // Open.
    bool hasRecordRing = true;
    // Counts attempts, refused ones included, because Open adds to it before returning openResult.
    int opens = 0;
    // Goes up on every Close, with or without an Open before it, so closing twice shows as 2.
    int closes = 0;
    unsigned long lastActivity = 0x12345;

    // The callback is dropped, so this core never calls back; a test that needs the callback run
    // must call it itself.
    unsigned long Open(SeqCoreCallback) override { ++opens; return openResult; }
    unsigned long Close() override { ++closes; return 0; }
    // The address of a member is valid only while this object lives, and a copy of the object
    // would hand out a different one.
    SeqCoreAddress GetPlayBuffers() override { return reinterpret_cast<SeqCoreAddress>(&pair); }
    SeqCoreAddress GetRecordBuffers() override { return hasRecordRing ? reinterpret_cast<SeqCoreAddress>(&ring) : 0; }
    // Addresses here are plain pointers of this process, so a cast is the whole mapping and the
    // other two arguments go unused: what GetPlayBuffers gave comes back as &pair.
    void* MapPointer(SeqCoreAddress address, unsigned long, unsigned long) override { return reinterpret_cast<void*>(address); }
    unsigned long GetMidiActivity(unsigned long) override { return lastActivity; }
    // Returns 0 without writing *handle, so the caller's variable keeps whatever it held before
    // the call.
    unsigned long OpenMidiOut(unsigned long* handle, unsigned long device16) override { return 0; }
    unsigned long CloseMidiOut(unsigned long handle16) override { return 0; }
    // The override keyword makes the compiler reject a slot whose signature no longer matches the
    // base class, so a change there has to be repeated here.
    unsigned long ReservedSlot6(unsigned long, void*, unsigned long) override { return 0; }
    unsigned long ReservedSlot7(unsigned long, void*, unsigned long) override { return 0; }
    unsigned long SendMidiOut(unsigned long handle16, unsigned long message) override { return 0; }
    unsigned long ReservedSlot9(unsigned long, unsigned long, unsigned long) override { return 0; }
    unsigned long ReservedSlot10(unsigned long, unsigned long, unsigned long, unsigned long) override { return 0; }
    unsigned long ReservedSlot11(unsigned long, void*, unsigned long) override { return 0; }
    unsigned long ResetMidiOut(unsigned long handle16) override { return 0; }
    unsigned long CacheMidiOutPatches(unsigned long handle16, unsigned long bank16, uint16_t* patches, unsigned long flags16) override { return 0; }
    unsigned long CacheMidiOutDrumPatches(unsigned long handle16, unsigned long patch16, uint16_t* keys, unsigned long flags16) override { return 0; }
    unsigned long ReservedSlot15(unsigned long, unsigned long*) override { return 0; }
    unsigned long OpenMidiIn(unsigned long* handle, unsigned long device16) override { return 0; }
    unsigned long CloseMidiIn(unsigned long handle16) override { return 0; }
    unsigned long StartMidiIn(unsigned long handle16) override { return 0; }
    unsigned long StopMidiIn(unsigned long handle16) override { return 0; }
    unsigned long ReservedSlot20(unsigned long, unsigned long*) override { return 0; }
    unsigned long StartClock(unsigned long source16, const void* smpteInfo) override { return 0; }
    // The tick is not kept: after SeekClock(960), GetPosition still gives 0.
    unsigned long SeekClock(long tick) override { return 0; }
    unsigned long RunClock(long tick) override { return 0; }
    unsigned long StopClock() override { return 0; }
    unsigned long AckSyncPosition() override { return 0; }
    // *tick stays unwritten, so a caller that reads it afterwards must have set it beforehand.
    unsigned long GetSyncPosition(long* tick) override { return 0; }
    // This and IsSyncStopped both answer 0, so a loop that waits for either to turn nonzero would
    // not end with this core.
    unsigned long IsSyncRunning() override { return 0; }
    unsigned long IsSyncStopped() override { return 0; }
    long GetSyncQuarterFrames() override { return 0; }
    long GetPosition() override { return 0; }
    unsigned long QueryPlayDone() override { return 0; }
    unsigned long SetPlayEnable(unsigned long enable) override { return 0; }
    unsigned long SetTrackProps(unsigned long track16, unsigned long mute, unsigned long keyPlus16, unsigned long velPlus16) override { return 0; }
    unsigned long SetNoteMute(unsigned long track16, unsigned long mute, unsigned long chan16, unsigned long key16) override { return 0; }
    unsigned long SetKeyAftMute(unsigned long track16, unsigned long mute, unsigned long chan16, unsigned long key16) override { return 0; }
    unsigned long SetCtrlMute(unsigned long track16, unsigned long mute, unsigned long chan16, unsigned long ctrl16) override { return 0; }
    unsigned long SetRpnMute(unsigned long track16, unsigned long mute, unsigned long chan16, unsigned long rpn16) override { return 0; }
    unsigned long SetNrpnMute(unsigned long track16, unsigned long mute, unsigned long chan16, unsigned long nrpn16) override { return 0; }
    unsigned long SetWheelMute(unsigned long track16, unsigned long mute, unsigned long chan16) override { return 0; }
    unsigned long SetChanAftMute(unsigned long track16, unsigned long mute, unsigned long chan16) override { return 0; }
    unsigned long SetTempo(unsigned long tempo16) override { return 0; }
    unsigned long SetTempoRatio(unsigned long ratio16) override { return 0; }
    unsigned long SetTimebase(unsigned long ppq16) override { return 0; }
    unsigned long SetTempoClock(unsigned long time) override { return 0; }
    unsigned long SetMeterBeats(unsigned long beats16) override { return 0; }
    unsigned long SetBeatClocks(unsigned long clocks16) override { return 0; }
    unsigned long StartMetronome(unsigned long clocksIntoMeasure16, const void* block) override { return 0; }
    unsigned long StopMetronome() override { return 0; }
    unsigned long SetCountIn(unsigned long ticks16) override { return 0; }
    // Stays 0 even after SetCountIn was given a number of ticks, so no count-in is ever seen to be
    // pending.
    unsigned long GetCountInRemaining() override { return 0; }
    unsigned long GetClockCount() override { return 0; }
    unsigned long GetClockPeriod() override { return 0; }
    unsigned long GetClockRate() override { return 0; }
    unsigned long SetTimerParam(unsigned long audioTakesPart) override { return 0; }
    unsigned long GetTimeMasterCookie() override { return 0; }
    unsigned long GetTimeAdviseCookie() override { return 0; }
    unsigned long SetAudioSampleRate(unsigned long rate) override { return 0; }
    // The pointer is neither stored nor used, so the caller's object is not held by this core.
    unsigned long SetCoreAdvise(void* advise) override { return 0; }
    unsigned long PrepareAudioClock() override { return 0; }
    unsigned long AdvanceAudioClock(unsigned long count) override { return 0; }
    unsigned long SetAudioClockOrigin(unsigned long count) override { return 0; }
    unsigned long ResetAudioClock(unsigned long count) override { return 0; }
    unsigned long SetAudioClockPosition(unsigned long count) override { return 0; }
    unsigned long RunAudioClock() override { return 0; }
    unsigned long SetOutputProps(unsigned long transmitClock, unsigned long useStartNeverContinue, unsigned long handle16) override { return 0; }
    unsigned long SetInputProps(unsigned long eventMask16, unsigned long channelMask16) override { return 0; }
    unsigned long SetMidiEcho(unsigned long mode16, unsigned long handle16, unsigned long chan16, unsigned long keyPlus16, unsigned long velPlus16, unsigned long localOnHandle16) override { return 0; }
    unsigned long SetLoop(unsigned long on, long start, long end) override { return 0; }
    unsigned long EnableMidiMacro(unsigned long window16, unsigned long message16, unsigned long value16) override { return 0; }
    unsigned long DisableMidiMacro() override { return 0; }
    unsigned long GetLastMidiKeyPressed(unsigned long* key) override { return 0; }
    unsigned long AllocSysxBuffers(unsigned long total16) override { return 0; }
    unsigned long AddSysxBuffer(unsigned long perPort16, unsigned long handle16, unsigned long size16) override { return 0; }
    unsigned long RemoveSysxBuffer(unsigned long handle16) override { return 0; }
    // Neither the buffer nor *length is written, so a caller must not take *length as set by this
    // call.
    unsigned long GetSysxData(uint8_t* buffer256, unsigned long* length, unsigned long remove) override { return 0; }
    unsigned long ReservedSlot77() override { return 0; }
    unsigned long FreeSysxBuffers() override { return 0; }
    unsigned long SendSysx(unsigned long handle16, const void* data, unsigned long length) override { return 0; }

    // The empty braces initialise the pair when the object is made. Open and Close do not reset
    // it, so what was written in one session is still there in the next.
    seqcore::PlayBufferPair pair{};
    seqcore::RecordRing ring{};
};
