/*
 * Answers the MIDI output messages for the driver's own ports by logging them instead of playing
 * them. A device number is first mapped to a port number, which selects the name, capabilities and
 * log; opening a port creates an OutHandle that later messages bring back as their user value.
 * Short messages, long data, resets and patch requests go through Record into the port's log and
 * the capture file. Private messages count, read and clear that log by device number, without an
 * open handle. Logs are shared by all handles of a port and outlive them.
 */
#include "platform/midiport/CaptureOutPorts.h"

#include "platform/midiport/CaptureFileLog.h"
#include "platform/midiport/DeclaredSynths.h"
#include "platform/midiport/DriverCallbacks.h"
#include "platform/midiport/MidiPortProtocol.h"
#include "platform/midiport/TestPortsSetting.h"

#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace vlwmidi {
namespace {

// The fixed ports, then the synthesizers the process declared.
const int kFixedPortCount = sizeof(kCaptureOutNames) / sizeof(kCaptureOutNames[0]);
// Also the number of ports ahead of the synth, which is what the listing functions below subtract
// or add to hide them.
const int kSynthPort = 2;
const int kMaxPortCount = kFixedPortCount + kMaxDeclaredSynths;

int PortCount()
{
    return kFixedPortCount + static_cast<int>(DeclaredSynths().size());
}

// Outside the tests' prefix the logging ports are not listed: the synth is
// the first of the driver's output devices. Each port keeps its own number
// here (its log, its caps) whatever device number it is listed under.
int ListedOutCount()
{
    return TestPortsListed() ? PortCount() : PortCount() - kSynthPort;
}

// Undoes the shift of the listing: outside the tests' prefix device 0 is port 2, inside it device
// 0 is port 0. The device must already have been checked against ListedOutCount.
int OutPortOfDevice(UINT device)
{
    return static_cast<int>(device) + (TestPortsListed() ? 0 : kSynthPort);
}

// Null for a fixed port. The pointer leads into the list that is filled once per process, so it
// stays valid.
const DeclaredSynth* DeclaredAt(int port)
{
    return port >= kFixedPortCount ? &DeclaredSynths()[static_cast<size_t>(port - kFixedPortCount)] : nullptr;
}

const char* PortName(int port)
{
    const DeclaredSynth* declared = DeclaredAt(port);
    return declared ? declared->name.c_str() : kCaptureOutNames[port];
}

// records[i] and data[i] describe the same message, so both vectors have to grow and be cleared
// together under the lock.
struct CaptureLog {
    std::mutex lock;
    std::vector<CaptureRecord> records;
    std::vector<std::vector<uint8_t>> data;
};

CaptureLog& LogOf(int port)
{
    static CaptureLog logs[kMaxPortCount];
    return logs[port];
}

// One per successful open, owned by the driver until MODM_CLOSE deletes it. It carries the port
// number, not the listed device number.
struct OutHandle {
    int port;
    ClientCallback client;
};

int64_t Now()
{
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

// Messages without data pass null and length 0, which adds an empty entry and keeps the two
// vectors in step. The file line is written while the port's lock is held, so lines of one port
// appear in the file in log order.
void Record(int port, uint32_t kind, uint32_t shortMsg, const void* bytes, uint32_t length)
{
    CaptureRecord record{Now(), kind, shortMsg, length, 0};
    CaptureLog& log = LogOf(port);
    std::lock_guard<std::mutex> hold(log.lock);
    log.records.push_back(record);
    const uint8_t* begin = static_cast<const uint8_t*>(bytes);
    log.data.emplace_back(begin, begin + length);
    AppendToCaptureFile(PortName(port), kind, shortMsg, length, record.time);
}

bool TakesPatchCache(int port)
{
    return port >= 1;
}

DWORD GetCaps(int port, MIDIOUTCAPSW* caps, DWORD_PTR size)
{
    if (!caps || size < sizeof(MIDIOUTCAPSW))
        return MMSYSERR_INVALPARAM;
    std::memset(caps, 0, sizeof(*caps));
    caps->wMid = 0xFF;
    caps->wPid = static_cast<WORD>(0x100 + port);
    caps->vDriverVersion = 0x0100;
    MultiByteToWideChar(CP_ACP, 0, PortName(port), -1, caps->szPname, MAXPNAMELEN);
    const DeclaredSynth* declared = DeclaredAt(port);
    const bool synth = port == kSynthPort || declared;
    caps->wTechnology = synth ? MOD_FMSYNTH : MOD_MIDIPORT;
    // The engine counts voices and notes together.
    caps->wVoices = declared ? static_cast<WORD>(declared->voices) : port == kSynthPort ? 16 : 0;
    // A declared synth reports its voices but no note count; the built-in one reports 16 for both.
    caps->wNotes = port == kSynthPort ? 16 : 0;
    caps->wChannelMask = 0xFFFF;
    caps->dwSupport = TakesPatchCache(port) ? MIDICAPS_CACHE : 0;
    return MMSYSERR_NOERROR;
}

// The port caches what fits: the percussion channel's requests are never
// held, and at most kPatchCacheRoom patches are.
DWORD CachePatches(int port, WORD* patches, DWORD_PTR bankAndFlags, uint32_t kind)
{
    if (!TakesPatchCache(port))
        return MMSYSERR_NOTSUPPORTED;
    if (!patches)
        return MMSYSERR_INVALPARAM;
    // Logged before the array is changed below, so the log keeps what the program asked for, not
    // what it was granted.
    Record(port, kind, static_cast<uint32_t>(bankAndFlags), patches, 128 * sizeof(WORD));
    const WORD flags = LOWORD(bankAndFlags);
    // The other cache flags succeed with the program's array left as it was.
    if (flags != MIDI_CACHE_BESTFIT && flags != MIDI_CACHE_QUERY)
        return MMSYSERR_NOERROR;
    int held = 0;
    for (int i = 0; i < 128; ++i) {
        // Each word is a mask of channels, and bit 9 is the percussion channel. A request of
        // 0x0201 is therefore granted as 0x0001, while 0x0200 becomes 0 and takes no room.
        WORD wanted = static_cast<WORD>(patches[i] & ~(1u << 9));
        if (wanted && held < kPatchCacheRoom)
            ++held;
        else
            wanted = 0;
        // The grant is written back into the caller's array. Patches are served in ascending
        // order, so once the room is used up the higher ones read 0.
        patches[i] = wanted;
    }
    return MMSYSERR_NOERROR;
}

DWORD ReadLog(int port, CaptureRead* read)
{
    if (!read)
        return MMSYSERR_INVALPARAM;
    CaptureLog& log = LogOf(port);
    std::lock_guard<std::mutex> hold(log.lock);
    if (read->index >= log.records.size())
        return MMSYSERR_INVALPARAM;
    read->record = log.records[read->index];
    const std::vector<uint8_t>& bytes = log.data[read->index];
    // Copies no more than the caller has room for; the record's length still tells the full size.
    // With no buffer or no capacity only the record is returned.
    if (read->data && read->capacity)
        std::memcpy(read->data, bytes.data(), bytes.size() < read->capacity ? bytes.size() : read->capacity);
    return MMSYSERR_NOERROR;
}

} // namespace

int CaptureOutCount()
{
    return ListedOutCount();
}

DWORD CaptureOutMessage(UINT device, UINT message, DWORD_PTR user, DWORD_PTR param1, DWORD_PTR param2)
{
    if (device >= static_cast<UINT>(ListedOutCount()))
        return MMSYSERR_BADDEVICEID;
    const UINT port = static_cast<UINT>(OutPortOfDevice(device));
    // Only a handle after a successful open. For MODM_OPEN the same parameter is the address where
    // the new handle is to be stored.
    OutHandle* handle = reinterpret_cast<OutHandle*>(user);
    switch (message) {
    case MODM_GETDEVCAPS:
        return GetCaps(static_cast<int>(port), reinterpret_cast<MIDIOUTCAPSW*>(param1), param2);
    case MODM_OPEN: {
        const auto* desc = reinterpret_cast<const MIDIOPENDESC*>(param1);
        if (!desc || !user)
            return MMSYSERR_INVALPARAM;
        const DeclaredSynth* declared = DeclaredAt(static_cast<int>(port));
        // A port declared busy refuses each open, though its capabilities can still be read.
        if (declared && declared->busy)
            return MMSYSERR_ALLOCATED;
        auto* opened = new (std::nothrow) OutHandle{static_cast<int>(port), {}};
        if (!opened)
            return MMSYSERR_NOMEM;
        // The callback data must be in place and the handle stored for the caller before MOM_OPEN
        // is sent, since the program may react to it at once.
        opened->client.Set(desc, param2);
        *reinterpret_cast<DWORD_PTR*>(user) = reinterpret_cast<DWORD_PTR>(opened);
        opened->client.Notify(MOM_OPEN, 0, 0);
        return MMSYSERR_NOERROR;
    }
    case MODM_CLOSE:
        if (!handle)
            return MMSYSERR_INVALHANDLE;
        // Sent first because the callback data lives in the handle deleted next.
        handle->client.Notify(MOM_CLOSE, 0, 0);
        delete handle;
        return MMSYSERR_NOERROR;
    case MODM_PREPARE:
    case MODM_UNPREPARE: {
        // Wine hands header preparation to the driver and returns its answer.
        auto* header = reinterpret_cast<MIDIHDR*>(param1);
        // The header may be as short as the fields before dwOffset, so that the older, smaller
        // MIDIHDR is accepted too.
        if (!header || param2 < offsetof(MIDIHDR, dwOffset))
            return MMSYSERR_INVALPARAM;
        if (message == MODM_PREPARE)
            header->dwFlags |= MHDR_PREPARED;
        else if (header->dwFlags & MHDR_INQUEUE)
            return MIDIERR_STILLPLAYING;
        else
            header->dwFlags &= ~MHDR_PREPARED;
        return MMSYSERR_NOERROR;
    }
    case MODM_DATA:
        if (!handle)
            return MMSYSERR_INVALHANDLE;
        Record(handle->port, kShort, static_cast<uint32_t>(param1), nullptr, 0);
        return MMSYSERR_NOERROR;
    case MODM_LONGDATA: {
        auto* header = reinterpret_cast<MIDIHDR*>(param1);
        if (!handle || !header)
            return MMSYSERR_INVALPARAM;
        if (!(header->dwFlags & MHDR_PREPARED))
            return MIDIERR_UNPREPARED;
        // The bytes are copied into the log here, so the buffer is never queued: it is marked done
        // and handed back before the call returns.
        Record(handle->port, kSysex, 0, header->lpData, header->dwBufferLength);
        header->dwFlags &= ~MHDR_INQUEUE;
        header->dwFlags |= MHDR_DONE;
        handle->client.Notify(MOM_DONE, reinterpret_cast<DWORD_PTR>(header), 0);
        return MMSYSERR_NOERROR;
    }
    case MODM_RESET:
        if (!handle)
            return MMSYSERR_INVALHANDLE;
        Record(handle->port, kReset, 0, nullptr, 0);
        return MMSYSERR_NOERROR;
    case MODM_CACHEPATCHES:
    case MODM_CACHEDRUMPATCHES:
        if (!handle)
            return MMSYSERR_INVALHANDLE;
        return CachePatches(handle->port, reinterpret_cast<WORD*>(param1), param2,
                            message == MODM_CACHEPATCHES ? kCachePatches : kCacheDrumPatches);
    case kCaptureCount: {
        CaptureLog& log = LogOf(static_cast<int>(port));
        std::lock_guard<std::mutex> hold(log.lock);
        return static_cast<DWORD>(log.records.size());
    }
    case kCaptureRead:
        return ReadLog(static_cast<int>(port), reinterpret_cast<CaptureRead*>(param1));
    case kCaptureClear: {
        CaptureLog& log = LogOf(static_cast<int>(port));
        std::lock_guard<std::mutex> hold(log.lock);
        log.records.clear();
        log.data.clear();
        return MMSYSERR_NOERROR;
    }
    default:
        return MMSYSERR_NOTSUPPORTED;
    }
}

} // namespace vlwmidi
