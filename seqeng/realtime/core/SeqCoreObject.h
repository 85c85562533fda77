// The sequencer core as the engine reaches it: one object with a table of
// 81 operations, handed out by the core library's export "SeqCoreGetObject".
// The core owns the MIDI device handles, the timing and the shared buffers
// whose layouts are in SeqCoreLayouts.h.
//
// Every argument is passed as a 32-bit value; where the core uses only the
// low 16 bits the parameter is named with a "16" suffix. Results are 32-bit;
// for the 16-bit results the engine uses the low 16 bits.
#pragma once

#include <cstdint>

// A plain function pointer with no context argument, so the receiver must find its own state
// elsewhere. On Windows unsigned long has 32 bits even in a 64-bit build, too few there for a
// pointer.
typedef unsigned long (*SeqCoreCallback)(unsigned long message, unsigned long param1, unsigned long param2);

// An address in the core's form: a flat address here (MapPointer returns it
// unchanged), 32 bits on the 32-bit product.
typedef uintptr_t SeqCoreAddress;

// The order of declaration is the binary contract: a call goes through the slot number, so
// inserting, removing or moving an operation sends every later call to the wrong function without
// a compile error. The number behind each line is its slot. A virtual destructor would take up
// table space as well, which is why the one below is not virtual.
class SeqCoreObject {
public:
    virtual unsigned long Open(SeqCoreCallback callback) = 0;                                    // 0
    virtual unsigned long Close() = 0;                                                           // 1
    // The result is an address in the core's form, not a pointer; MapPointer turns it into one the
    // engine can read through.
    virtual SeqCoreAddress GetPlayBuffers() = 0;                                                 // 2
    virtual SeqCoreAddress GetRecordBuffers() = 0;                                               // 3
    // Success is a result whose low 16 bits are 0, with the handle stored through the pointer.
    // CMidiOutDev takes handle 0 to mean closed, and passes device number 0xFFFF for the MIDI
    // mapper.
    virtual unsigned long OpenMidiOut(unsigned long* handle, unsigned long device16) = 0;        // 4
    virtual unsigned long CloseMidiOut(unsigned long handle16) = 0;                              // 5
    // The reserved operations hold their places in the table so that the ones after them keep
    // their slots; they must stay even though nothing calls them by a meaningful name.
    virtual unsigned long ReservedSlot6(unsigned long, void*, unsigned long) = 0;                // 6
    virtual unsigned long ReservedSlot7(unsigned long, void*, unsigned long) = 0;                // 7
    // The message is packed as CMidiOutDev::Send builds it: status in bits 0-7, first data byte in
    // 8-15, second in 16-23.
    virtual unsigned long SendMidiOut(unsigned long handle16, unsigned long message) = 0;        // 8
    virtual unsigned long ReservedSlot9(unsigned long, unsigned long, unsigned long) = 0;        // 9
    virtual unsigned long ReservedSlot10(unsigned long, unsigned long, unsigned long, unsigned long) = 0; // 10
    virtual unsigned long ReservedSlot11(unsigned long, void*, unsigned long) = 0;               // 11
    virtual unsigned long ResetMidiOut(unsigned long handle16) = 0;                              // 12
    // The array goes both ways: CMidiOutDev::CachePatches passes 128 words and, for a best fit,
    // compares what the core left in them with what was asked. The result alone does not tell
    // which patches were kept.
    virtual unsigned long CacheMidiOutPatches(unsigned long handle16, unsigned long bank16, uint16_t* patches,
                                              unsigned long flags16) = 0;                        // 13
    virtual unsigned long CacheMidiOutDrumPatches(unsigned long handle16, unsigned long patch16, uint16_t* keys,
                                                  unsigned long flags16) = 0;                    // 14
    virtual unsigned long ReservedSlot15(unsigned long, unsigned long*) = 0;                     // 15
    // Opening does not start the input: CMidiInDev::Open follows it with StartMidiIn on the new
    // handle, and CMidiInDev::Close calls StopMidiIn before CloseMidiIn.
    virtual unsigned long OpenMidiIn(unsigned long* handle, unsigned long device16) = 0;         // 16
    virtual unsigned long CloseMidiIn(unsigned long handle16) = 0;                               // 17
    virtual unsigned long StartMidiIn(unsigned long handle16) = 0;                               // 18
    virtual unsigned long StopMidiIn(unsigned long handle16) = 0;                                // 19
    virtual unsigned long ReservedSlot20(unsigned long, unsigned long*) = 0;                     // 20
    virtual unsigned long GetMidiActivity(unsigned long residue) = 0;                            // 21
    // The block is an untyped pointer, so the compiler accepts any address here. SeqCoreLayouts.h
    // fixes the 16-byte SmpteInfo layout.
    virtual unsigned long StartClock(unsigned long source16, const void* smpteInfo) = 0;         // 22
    virtual unsigned long SeekClock(long tick) = 0;                                              // 23
    virtual unsigned long RunClock(long tick) = 0;                                               // 24
    virtual unsigned long StopClock() = 0;                                                       // 25
    virtual unsigned long AckSyncPosition() = 0;                                                 // 26
    // The tick comes back through the pointer, unlike GetPosition, which returns its value
    // directly.
    virtual unsigned long GetSyncPosition(long* tick) = 0;                                       // 27
    virtual unsigned long IsSyncRunning() = 0;                                                   // 28
    virtual unsigned long IsSyncStopped() = 0;                                                   // 29
    virtual long GetSyncQuarterFrames() = 0;                                                     // 30
    virtual long GetPosition() = 0;                                                              // 31
    virtual unsigned long QueryPlayDone() = 0;                                                   // 32
    virtual unsigned long SetPlayEnable(unsigned long enable) = 0;                               // 33
    // The offsets travel in unsigned parameters: -12 becomes 0xFFFFFFF4, and its low 16 bits,
    // 0xFFF4, are still -12 when read as a signed 16-bit value.
    virtual unsigned long SetTrackProps(unsigned long track16, unsigned long mute, unsigned long keyPlus16,
                                        unsigned long velPlus16) = 0;                            // 34
    // This and the mute operations after it take the mute flag second, before the channel. All
    // arguments have the same type, so a swapped pair compiles without a warning.
    virtual unsigned long SetNoteMute(unsigned long track16, unsigned long mute, unsigned long chan16,
                                      unsigned long key16) = 0;                                  // 35
    virtual unsigned long SetKeyAftMute(unsigned long track16, unsigned long mute, unsigned long chan16,
                                        unsigned long key16) = 0;                                // 36
    virtual unsigned long SetCtrlMute(unsigned long track16, unsigned long mute, unsigned long chan16,
                                      unsigned long ctrl16) = 0;                                 // 37
    virtual unsigned long SetRpnMute(unsigned long track16, unsigned long mute, unsigned long chan16,
                                     unsigned long rpn16) = 0;                                   // 38
    virtual unsigned long SetNrpnMute(unsigned long track16, unsigned long mute, unsigned long chan16,
                                      unsigned long nrpn16) = 0;                                 // 39
    // Pitch wheel and channel aftertouch apply to a whole MIDI channel, so these two mutes need no
    // key or controller number.
    virtual unsigned long SetWheelMute(unsigned long track16, unsigned long mute, unsigned long chan16) = 0; // 40
    virtual unsigned long SetChanAftMute(unsigned long track16, unsigned long mute, unsigned long chan16) = 0; // 41
    // Just the low 16 bits count: 65535 is the largest value that gets through, and 65536 would
    // arrive as 0. The same limit holds for the other parameters with the suffix.
    virtual unsigned long SetTempo(unsigned long tempo16) = 0;                                   // 42
    virtual unsigned long SetTempoRatio(unsigned long ratio16) = 0;                              // 43
    virtual unsigned long SetTimebase(unsigned long ppq16) = 0;                                  // 44
    // No suffix here: the full 32 bits are used, so a caller must not cut the time down to a word.
    virtual unsigned long SetTempoClock(unsigned long time) = 0;                                 // 45
    virtual unsigned long SetMeterBeats(unsigned long beats16) = 0;                              // 46
    virtual unsigned long SetBeatClocks(unsigned long clocks16) = 0;                             // 47
    // Another untyped block: MetronomeBlock in SeqCoreLayouts.h is 40 bytes of 32-bit fields, and
    // its size and last offset are asserted there.
    virtual unsigned long StartMetronome(unsigned long clocksIntoMeasure16, const void* block) = 0; // 48
    virtual unsigned long StopMetronome() = 0;                                                   // 49
    // The 16-bit limit bounds the count-in: at 480 ticks per quarter note, 65535 ticks are a
    // little over 136 quarter notes.
    virtual unsigned long SetCountIn(unsigned long ticks16) = 0;                                 // 50
    virtual unsigned long GetCountInRemaining() = 0;                                             // 51
    virtual unsigned long GetClockCount() = 0;                                                   // 52
    virtual unsigned long GetClockPeriod() = 0;                                                  // 53
    virtual unsigned long GetClockRate() = 0;                                                    // 54
    virtual unsigned long SetTimerParam(unsigned long audioTakesPart) = 0;                       // 55
    virtual unsigned long GetTimeMasterCookie() = 0;                                             // 56
    virtual unsigned long GetTimeAdviseCookie() = 0;                                             // 57
    virtual unsigned long SetAudioSampleRate(unsigned long rate) = 0;                            // 58
    virtual unsigned long SetCoreAdvise(void* advise) = 0;                                       // 59
    virtual unsigned long PrepareAudioClock() = 0;                                               // 60
    virtual unsigned long AdvanceAudioClock(unsigned long count) = 0;                            // 61
    virtual unsigned long SetAudioClockOrigin(unsigned long count) = 0;                          // 62
    virtual unsigned long ResetAudioClock(unsigned long count) = 0;                              // 63
    virtual unsigned long SetAudioClockPosition(unsigned long count) = 0;                        // 64
    virtual unsigned long RunAudioClock() = 0;                                                   // 65
    // The handle comes last here, while the MIDI output calls above take it first.
    virtual unsigned long SetOutputProps(unsigned long transmitClock, unsigned long useStartNeverContinue,
                                         unsigned long handle16) = 0;                            // 66
    // There is no handle parameter, so a call cannot single out one input device.
    virtual unsigned long SetInputProps(unsigned long eventMask16, unsigned long channelMask16) = 0; // 67
    // Two handles are passed, the second and the last argument; both are plain numbers, so
    // exchanging them is not caught by the compiler.
    virtual unsigned long SetMidiEcho(unsigned long mode16, unsigned long handle16, unsigned long chan16,
                                      unsigned long keyPlus16, unsigned long velPlus16,
                                      unsigned long localOnHandle16) = 0;                        // 68
    // The bounds are signed and use all 32 bits, like the other tick arguments, unlike the 16-bit
    // count-in.
    virtual unsigned long SetLoop(unsigned long on, long start, long end) = 0;                   // 69
    virtual unsigned long EnableMidiMacro(unsigned long window16, unsigned long message16, unsigned long value16) = 0; // 70
    virtual unsigned long DisableMidiMacro() = 0;                                                // 71
    virtual unsigned long GetLastMidiKeyPressed(unsigned long* key) = 0;                         // 72
    virtual unsigned long AllocSysxBuffers(unsigned long total16) = 0;                           // 73
    // The handle is the second argument here but the first and sole one in RemoveSysxBuffer.
    virtual unsigned long AddSysxBuffer(unsigned long perPort16, unsigned long handle16, unsigned long size16) = 0; // 74
    virtual unsigned long RemoveSysxBuffer(unsigned long handle16) = 0;                          // 75
    // No capacity is passed: the parameter name gives the room expected, 256 bytes. The length
    // comes back through the second pointer.
    virtual unsigned long GetSysxData(uint8_t* buffer256, unsigned long* length, unsigned long remove) = 0; // 76
    virtual unsigned long ReservedSlot77() = 0;                                                  // 77
    virtual unsigned long FreeSysxBuffers() = 0;                                                 // 78
    // The result reads the other way round from the other MIDI output calls: CMidiOutDev::SendSysx
    // takes nonzero low 16 bits as success, so a test for 0 would turn its meaning over.
    virtual unsigned long SendSysx(unsigned long handle16, const void* data, unsigned long length) = 0; // 79
    // The last slot, so an operation added after it would shift no existing one. Even where
    // addresses are flat and come back unchanged, going through it keeps callers independent of
    // the core's address form.
    virtual void* MapPointer(SeqCoreAddress address, unsigned long size, unsigned long mode) = 0; // 80

protected:
    // The core library owns the object; the engine never deletes it.
    ~SeqCoreObject() = default;
};

// The export of a core library.
typedef SeqCoreObject* (*SeqCoreGetObjectProc)();
