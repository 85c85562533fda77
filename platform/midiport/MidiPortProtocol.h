// The private driver messages of the project's MIDI port driver and the
// records its capture ports keep. Test programs include this header to drive
// the ports; nothing of the engine or the sequencer core does.
#pragma once

#include <windows.h>

#include <cstdint>

// Driver file name: copied into the prefix as "wine<VLW_MIDIPORT_DRIVER>.drv".
#define VLW_MIDIPORT_DRIVER "vlwmidi"

namespace vlwmidi {

// Input side (midiInMessage on an open input port):
// - kInjectShort: dwParam1 is a packed short message; it arrives at every
//   handle that has the port open and started (for the loopback port, in
//   every process; for the test ports, in the calling process only).
// - kInjectSysex: dwParam1 points to the bytes, dwParam2 is their count.
// - kInputLostCount: returns the number of messages the handle lost since
//   it was opened: overwritten before it read them, damaged in the shared
//   ring, or system-exclusive data that ran out of buffers (the rest of such
//   a message is lost, which MIM_LONGERROR also reports).
const UINT kInjectShort = 0x4001;
const UINT kInjectSysex = 0x4002;
const UINT kInputLostCount = 0x4003;

// Output side (midiOutMessage on an open capture port; the log is the
// calling process's own and holds what every handle of the port sent):
// - kCaptureCount: returns the number of records.
// - kCaptureRead: dwParam1 points to a CaptureRead whose index is set.
// - kCaptureClear: empties the port's log.
const UINT kCaptureCount = 0x4010;
const UINT kCaptureRead = 0x4011;
const UINT kCaptureClear = 0x4012;

enum CaptureKind : uint32_t {
    kShort = 1,      // shortMsg holds the packed message
    kSysex = 2,      // the data holds the bytes sent with midiOutLongMsg
    kReset = 3,      // midiOutReset
    kCachePatches = 4,      // shortMsg = bank << 16 | flags; data = 128 words as asked
    kCacheDrumPatches = 5,  // shortMsg = patch << 16 | flags; data = 128 words as asked
};

struct CaptureRecord {
    int64_t time;       // QueryPerformanceCounter when the driver got it
    uint32_t kind;      // CaptureKind
    uint32_t shortMsg;
    uint32_t length;    // bytes of data
    uint32_t reserved;
};

struct CaptureRead {
    uint32_t index;        // in: record number
    CaptureRecord record;  // out
    uint8_t* data;         // in: where the record's bytes go (may be null)
    uint32_t capacity;     // in: room at data
};

// Ports, in device-number order among the driver's own. The test input
// ports and the logging output ports "VLW Capture 1" and 2 are listed only
// where the prefix's driver settings ask for them (the tests' prefix): a
// person's programs see the loopback port and "VLW Capture Synth" alone.
const char* const kLoopbackInName = "VLW Keyscape In";
const char* const kTestInNames[] = {"VLW Test In 1", "VLW Test In 2"};
const char* const kDriverSettingsKey = "Software\\VLW MIDI Port Driver";  // HKEY_CURRENT_USER
const char* const kTestPortsValue = "Test Ports";  // DWORD, nonzero lists the test ports
const char* const kCaptureOutNames[] = {"VLW Capture 1", "VLW Capture 2", "VLW Capture Synth"};

// Synthesizer ports a test process declares for itself, listed after the
// capture ports: under this key (HKEY_CURRENT_USER), a string value named
// after the process id in decimal, "NAME=VOICES;NAME=VOICES,busy;...". Each
// is a capture port that reports itself as an internal synthesizer with
// that many voices; ",busy" makes its opening fail as a device in use
// does. The driver reads the value once, when the process first counts its
// devices, so a test writes it before anything of the process does.
const char* const kDeclaredSynthsKey = "Software\\VLW MIDI Port Driver\\Synth Ports";
const int kMaxDeclaredSynths = 8;

// Capture ports 2 and the synth take patch-cache requests; they hold this
// many melodic patches and never hold the percussion channel's requests.
const int kPatchCacheRoom = 32;

} // namespace vlwmidi
