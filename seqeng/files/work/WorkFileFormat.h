// The work file (songs ".wrk", templates ".tpl"): an 11-byte header, then
// records back to back until the end record. A record is one id byte, an
// int32 payload length and the payload; the end record is the id byte alone.
// All integers are little-endian.
#pragma once

#include <cstdint>

namespace WorkFile
{
// "NORVANTA", 0x1A, then the version word.
const char Magic[8] = {'N', 'O', 'R', 'V', 'A', 'N', 'T', 'A'};
const uint8_t MagicEnd = 0x1A;
enum
{
    HeaderSize = 11,
    // The current version and the older one; 0 stands for "no work file".
    VersionCurrent = 0x0300,
    VersionOlder = 0x0200,
    NoVersion = 0
};

// A short string: a length byte and at most this many bytes of text.
enum { ShortStringMax = 255 };

// The older version keeps MIDI ports 0 to 15, and -1 for none.
inline int OlderVersionPort(int port)
{
    return port < 0 ? -1 : port % 16;
}

enum RecordId
{
    RecTrackPropsOld = 1,
    RecPackedEvents = 2,
    RecSettings = 3,
    RecTempoWholeBpm = 4,
    RecMeterOld = 5,
    RecSysxBankShort = 6,
    RecComments = 8,
    RecTimeOffset16 = 9,
    RecPpq = 10,
    RecSmpte = 11,
    RecLoopCount = 12,
    RecTrackPatch = 14,
    RecTempo = 15,
    RecMidiEcho = 16,
    RecMetronomeOld = 17,
    RecTrackEvents = 18,
    RecTrackVolumePan = 19,
    RecSysxBankLong = 20,
    RecMarkers = 21,
    RecKindNames = 22,
    RecMeterKey = 23,
    RecTrackName = 24,
    RecFaderBag = 25,
    RecNamedBag = 26,
    RecTimeOffset32 = 27,
    RecMarkMidi = 28,
    RecTrackStaff = 29,
    RecTrackBank = 30,
    RecOutputProps = 31,
    RecAudioChunk = 33,
    RecClipEvents35 = 35,
    RecTrackProps = 36,
    RecMetronomeFull = 43,
    RecSysxBank = 44,
    RecClipEvents = 45,
    RecSyncPort = 46,
    RecMetronome = 47,
    RecClipEvents48 = 48,
    RecLinkedClip = 49,
    RecPercLayout = 50,
    RecFxState = 51,
    RecWaveVelocityScale = 52,
    RecBankSelMethod = 54,
    RecSoundFont = 55,
    RecEnd = 255
};
}
