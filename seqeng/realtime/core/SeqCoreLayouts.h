// The buffers the engine and the sequencer core share, byte for byte. The
// core allocates them; the engine fills the play buffers and empties the
// record ring.
#pragma once

#include "seqeng/realtime/core/SeqCoreObject.h"

#include <cstddef>
#include <cstdint>

namespace seqcore {

// Kinds in the top four bits of a play entry's data word.
enum PlayKind : uint32_t {
    kPlaceHolder = 0x0,  // an event the engine sends itself
    kShortMsg = 0x1,     // status, data1, data2 in bits 0-23
    kRpn = 0x2,          // value in bits 0-13, channel in bits 16-19, number in extra
    kNrpn = 0x3,
    kTempo = 0x4,        // hundredths of a beat per minute in bits 0-27
    kMeter = 0x5,        // MIDI clocks per beat in bits 0-7, beats per measure in 8-15
    kAudioCtrl = 0x6,    // a controller message for an audio track in bits 0-23
};

inline uint32_t KindOf(uint32_t data) { return data >> 28; }
inline uint32_t MakeData(PlayKind kind, uint32_t rest) { return (static_cast<uint32_t>(kind) << 28) | (rest & 0x0FFFFFFF); }

const int kMaxPlayEntries = 4094;
const uint32_t kPlayBufferBytes = 65524;
const int kRecordEntries = 4096;
const uint32_t kRecordRingBytes = 32772;

#pragma pack(push, 1)

struct PlayEntry {
    int32_t tick;
    uint32_t data;
    uint16_t track;
    uint32_t device;   // output device handle, unaligned on purpose
    uint16_t extra;    // note length in ticks, or the 14-bit parameter number
};

struct PlayBuffer {
    int32_t firstTick;
    int32_t endTick;      // exclusive
    uint16_t restart;
    uint16_t loopRestart;
    uint16_t loopEnd;
    uint16_t ready;       // engine sets 1 when filled, core sets 0 when consumed
    uint16_t corePlayed;  // the core's count of entries sent; the engine zeroes it before filling
    uint16_t count;
    PlayEntry entries[kMaxPlayEntries];
};

struct RecordEntry {
    int32_t tick;
    uint32_t data;
};

struct RecordRing {
    RecordEntry entries[kRecordEntries];
    uint16_t writeIndex;
    uint16_t readIndex;
};

#pragma pack(pop)

// Record data words: a take boundary, system-exclusive data waiting, or a
// packed short message.
const uint32_t kRecordTakeBoundary = 0x10000000;
const uint32_t kRecordSysxWaiting = 0x20000000;

// The pair record holds addresses, so it grows with the pointer size: 20
// bytes on the 32-bit product, 40 on the 64-bit test build.
struct PlayBufferPair {
    SeqCoreAddress bufferA;
    SeqCoreAddress bufferB;
    SeqCoreAddress flatA;
    SeqCoreAddress flatB;
    uint16_t playing;  // 0 none, 1 buffer A, other values buffer B
    uint16_t failed;
};

struct SmpteInfo {
    int32_t framesPerSecond;  // 24, 25 or 30 (30 also for 29.97 drop frame)
    int32_t dropFrame;
    int32_t frameOffset;
    int32_t mtcFormatBits;
};

struct MetronomeBlock {
    int32_t accentFirstBeat;
    int32_t usePcSpeaker;
    int32_t useMidi;
    int32_t chan;
    int32_t hiKey;
    int32_t loKey;
    int32_t hiVel;
    int32_t loVel;
    int32_t durationClocks;
    int32_t device;  // output device handle, 0 for none
};

static_assert(sizeof(PlayEntry) == 16, "play entry");
static_assert(offsetof(PlayEntry, device) == 10 && offsetof(PlayEntry, extra) == 14, "play entry fields");
static_assert(offsetof(PlayBuffer, entries) == 20, "play buffer header");
static_assert(sizeof(PlayBuffer) == kPlayBufferBytes, "play buffer");
static_assert(sizeof(RecordRing) == kRecordRingBytes, "record ring");
static_assert(offsetof(RecordRing, writeIndex) == 32768 && offsetof(RecordRing, readIndex) == 32770, "ring indices");
static_assert(sizeof(SmpteInfo) == 16, "SMPTE block");
static_assert(sizeof(MetronomeBlock) == 40 && offsetof(MetronomeBlock, device) == 36, "metronome block");
static_assert(offsetof(PlayBufferPair, playing) == 4 * sizeof(SeqCoreAddress), "pair record");
static_assert(sizeof(PlayBufferPair) == (sizeof(void*) == 4 ? 20 : 40), "pair record");

} // namespace seqcore
