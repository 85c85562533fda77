/*
 * Delivers MIDI input from message rings to the programs that opened the ports. Writers put
 * messages into a port's ring, and one reader thread per process wakes, walks the open handles and
 * hands each started one what lies beyond its own read position. Several handles can therefore
 * read the same port independently. Handle state and buffer queues are guarded by one recursive
 * lock, held while callbacks run. Long messages need buffers the program has queued beforehand;
 * what finds none is counted as lost.
 */
#include "platform/midiport/InputPorts.h"

#include "platform/midiport/DriverCallbacks.h"
#include "platform/midiport/InputRing.h"
#include "platform/midiport/MidiPortProtocol.h"
#include "platform/midiport/TestPortsSetting.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace vlwmidi {
namespace {

// The loopback port is number 0 and the test ports follow. RingOf lists one ring for each, so a
// new test name needs a new ring there as well.
const int kPortCount = 1 + sizeof(kTestInNames) / sizeof(kTestInNames[0]);

int ListedPortCount()
{
    return TestPortsListed() ? kPortCount : 1;
}
// How often the reader looks at the loopback ring, which other processes
// write without waking us.
const DWORD kPollMs = 1;

const char* InputPortsPortName(int port)
{
    return port == 0 ? kLoopbackInName : kTestInNames[port - 1];
}

// The rings are static and live as long as the process, so they outlast the handles reading them.
// Only the loopback ring has a name by which other processes can reach it.
InputRing& RingOf(int port)
{
    static InputRing loopback(kLoopbackRingName);
    static InputRing test1(nullptr);
    static InputRing test2(nullptr);
    InputRing* rings[kPortCount] = {&loopback, &test1, &test2};
    return *rings[port];
}

// position is this handle's own place in the ring and startTime the tick count its time stamps are
// measured from. The buffers are the program's: they are only borrowed between MIDM_ADDBUFFER and
// their return through MIM_LONGDATA.
struct InHandle {
    int port;
    ClientCallback client;
    bool started = false;
    LONG position = 0;
    DWORD startTime = 0;
    uint32_t lost = 0;  // messages this handle never delivered
    std::deque<MIDIHDR*> buffers;
};

// Open handles of this process; the reader delivers under this lock, and a
// program's callback may call back into the driver, so it is recursive.
std::recursive_mutex& HandlesLock()
{
    static std::recursive_mutex lock;
    return lock;
}

std::vector<InHandle*>& Handles()
{
    static std::vector<InHandle*> handles;
    return handles;
}

// Auto-reset, so one SetEvent releases the reader once and needs no reset. A signal set while it
// is delivering is kept for its next wait.
HANDLE WakeEvent()
{
    static HANDLE wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    return wake;
}

void DeliverSysex(InHandle& handle, const InputRingEntry& entry, DWORD stamp)
{
    // Programs hand a buffer back as soon as they took its bytes, often
    // from within the callback, so a message may take more buffers than
    // are queued when it starts. One that runs out of buffers loses its
    // rest: that is reported and counted, and the program's next message
    // starts with its own 0xF0.
    uint32_t done = 0;
    while (done < entry.length && !handle.buffers.empty()) {
        MIDIHDR* header = handle.buffers.front();
        // Taken off the queue before the callback, which may add the same buffer again at the
        // back.
        handle.buffers.pop_front();
        const uint32_t room = header->dwBufferLength;
        // A message of 700 bytes with buffers of 256 goes out as parts of 256, 256 and 188, each
        // with its own MIM_LONGDATA.
        const uint32_t part = std::min(room, entry.length - done);
        std::memcpy(header->lpData, entry.data + done, part);
        header->dwBytesRecorded = part;
        header->dwFlags &= ~MHDR_INQUEUE;
        header->dwFlags |= MHDR_DONE;
        done += part;
        handle.client.Notify(MIM_LONGDATA, reinterpret_cast<DWORD_PTR>(header), stamp);
    }
    // Also reached with no buffer queued at all. The message is already consumed from the ring, so
    // it is not offered again.
    if (done < entry.length) {
        ++handle.lost;
        handle.client.Notify(MIM_LONGERROR, 0, stamp);
    }
}

void DeliverPending()
{
    std::lock_guard<std::recursive_mutex> hold(HandlesLock());
    InputRingEntry entry;
    // A copy: a callback may close a handle of the list.
    std::vector<InHandle*> handles = Handles();
    for (InHandle* handle : handles) {
        // Checks the copied pointer against the live list before using it, since the callback of
        // an earlier handle in this pass may have closed and deleted this one.
        if (std::find(Handles().begin(), Handles().end(), handle) == Handles().end())
            continue;
        // started is tested again for each message, so a stop or reset from within a callback ends
        // delivery at once. Read is also given the handle's lost counter.
        while (handle->started && RingOf(handle->port).Read(handle->position, entry, handle->lost)) {
            // Milliseconds since MIDM_START. The unsigned subtraction stays right when the tick
            // count wraps around to zero.
            const DWORD stamp = GetTickCount() - handle->startTime;
            // An entry with a length is a long message; length 0 marks a short one.
            if (entry.length)
                DeliverSysex(*handle, entry, stamp);
            else
                handle->client.Notify(MIM_DATA, entry.shortMsg, stamp);
        }
    }
}

DWORD WINAPI ReaderThread(void*)
{
    for (;;) {
        try {
            // Inject signals the event, so messages of this process go out at once; for the
            // loopback writers elsewhere the timeout does the work.
            WaitForSingleObject(WakeEvent(), kPollMs);
            DeliverPending();
        } catch (const std::exception&) {
            // A failed delivery loses that message only; the reader goes on.
        } catch (...) {
        }
    }
}

// The initializer of the static runs on the first call only, even if several threads open ports
// together. A failed thread creation is remembered as well and not tried again.
void StartReaderOnce()
{
    static bool started = [] {
        HANDLE thread = CreateThread(nullptr, 0, ReaderThread, nullptr, 0, nullptr);
        if (!thread)
            return false;
        SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL);
        // Closing the handle does not end the thread, which runs until the process exits.
        CloseHandle(thread);
        return true;
    }();
    (void)started;
}

DWORD InputPortsGetCaps(int port, MIDIINCAPSW* caps, DWORD_PTR size)
{
    if (!caps || size < sizeof(MIDIINCAPSW))
        return MMSYSERR_INVALPARAM;
    std::memset(caps, 0, sizeof(*caps));
    caps->wMid = 0xFF;
    caps->wPid = static_cast<WORD>(0x200 + port);
    caps->vDriverVersion = 0x0100;
    MultiByteToWideChar(CP_ACP, 0, InputPortsPortName(port), -1, caps->szPname, MAXPNAMELEN);
    return MMSYSERR_NOERROR;
}

DWORD Open(int port, DWORD_PTR user, const MIDIOPENDESC* desc, DWORD_PTR flags)
{
    if (!desc || !user)
        return MMSYSERR_INVALPARAM;
    if (!RingOf(port).IsValid())
        return MMSYSERR_NOMEM;
    auto* handle = new (std::nothrow) InHandle;
    if (!handle)
        return MMSYSERR_NOMEM;
    handle->port = port;
    // Filled in before the handle joins the list, from where the reader thread can see it. started
    // is still false, so nothing is delivered until MIDM_START.
    handle->client.Set(desc, flags);
    {
        std::lock_guard<std::recursive_mutex> hold(HandlesLock());
        Handles().push_back(handle);
    }
    StartReaderOnce();
    *reinterpret_cast<DWORD_PTR*>(user) = reinterpret_cast<DWORD_PTR>(handle);
    handle->client.Notify(MIM_OPEN, 0, 0);
    return MMSYSERR_NOERROR;
}

// Hands back the queued buffers, oldest first, with a recorded length of 0 to show that they hold
// no data. Each is unlinked before its callback runs.
void ReturnBuffers(InHandle& handle)
{
    while (!handle.buffers.empty()) {
        MIDIHDR* header = handle.buffers.front();
        handle.buffers.pop_front();
        header->dwBytesRecorded = 0;
        header->dwFlags &= ~MHDR_INQUEUE;
        header->dwFlags |= MHDR_DONE;
        handle.client.Notify(MIM_LONGDATA, reinterpret_cast<DWORD_PTR>(header), 0);
    }
}

// For a long message param1 is the address of the bytes and param2 their count; for a short one
// param1 is the message itself and param2 is unused.
DWORD Inject(int port, DWORD_PTR param1, DWORD_PTR param2, bool sysex)
{
    bool written = sysex ? RingOf(port).Write(0, reinterpret_cast<const void*>(param1), static_cast<uint32_t>(param2))
                         : RingOf(port).Write(static_cast<uint32_t>(param1), nullptr, 0);
    if (!written)
        return MMSYSERR_INVALPARAM;
    SetEvent(WakeEvent());
    return MMSYSERR_NOERROR;
}

} // namespace

int InputPortCount()
{
    return ListedPortCount();
}

DWORD InputPortMessage(UINT port, UINT message, DWORD_PTR user, DWORD_PTR param1, DWORD_PTR param2)
{
    if (port >= static_cast<UINT>(ListedPortCount()))
        return MMSYSERR_BADDEVICEID;
    const int index = static_cast<int>(port);
    InHandle* handle = reinterpret_cast<InHandle*>(user);
    // Capabilities, opening and header preparation come before the null check of the handle, as
    // none of them works on an open handle.
    if (message == MIDM_GETDEVCAPS)
        return InputPortsGetCaps(index, reinterpret_cast<MIDIINCAPSW*>(param1), param2);
    if (message == MIDM_OPEN)
        return Open(index, user, reinterpret_cast<const MIDIOPENDESC*>(param1), param2);
    if (message == MIDM_PREPARE || message == MIDM_UNPREPARE) {
        auto* header = reinterpret_cast<MIDIHDR*>(param1);
        if (!header || param2 < offsetof(MIDIHDR, dwOffset))
            return MMSYSERR_INVALPARAM;
        if (message == MIDM_PREPARE)
            header->dwFlags |= MHDR_PREPARED;
        else if (header->dwFlags & MHDR_INQUEUE)
            return MIDIERR_STILLPLAYING;
        else
            header->dwFlags &= ~MHDR_PREPARED;
        return MMSYSERR_NOERROR;
    }
    if (!handle)
        return MMSYSERR_INVALHANDLE;
    // Everything below touches handle state the reader also uses. The lock is recursive, so a
    // program may send these messages from within a callback on the reader thread.
    std::lock_guard<std::recursive_mutex> hold(HandlesLock());
    switch (message) {
    case MIDM_CLOSE:
        // Closing would strand the queued buffers, so it is refused; a program sends MIDM_RESET
        // first to get them back.
        if (!handle->buffers.empty())
            return MIDIERR_STILLPLAYING;
        // Off the list first, so the reader can no longer pick it up, then notified while its
        // callback data still exists, then deleted.
        Handles().erase(std::remove(Handles().begin(), Handles().end(), handle), Handles().end());
        handle->client.Notify(MIM_CLOSE, 0, 0);
        delete handle;
        return MMSYSERR_NOERROR;
    case MIDM_ADDBUFFER: {
        auto* header = reinterpret_cast<MIDIHDR*>(param1);
        if (!header || !header->lpData || !header->dwBufferLength)
            return MMSYSERR_INVALPARAM;
        // An unprepared header is refused before its flags are touched or it enters the queue.
        if (!(header->dwFlags & MHDR_PREPARED))
            return MIDIERR_UNPREPARED;
        header->dwFlags &= ~MHDR_DONE;
        header->dwFlags |= MHDR_INQUEUE;
        header->dwBytesRecorded = 0;
        handle->buffers.push_back(header);
        return MMSYSERR_NOERROR;
    }
    case MIDM_START:
        if (!handle->started) {
            handle->started = true;
            // Begins at the ring's current end, so messages written before the start are not
            // delivered. A second start without a stop changes neither position nor time base.
            handle->position = RingOf(handle->port).Written();
            handle->startTime = GetTickCount();
        }
        return MMSYSERR_NOERROR;
    case MIDM_STOP:
        // Queued buffers stay with the driver, unlike on a reset. Messages arriving until the next
        // start are passed over, since starting moves the position forward.
        handle->started = false;
        return MMSYSERR_NOERROR;
    case MIDM_RESET:
        // Stopped before the buffers go back, so a callback that adds one again does not get it
        // filled until a new start.
        handle->started = false;
        ReturnBuffers(*handle);
        return MMSYSERR_NOERROR;
    case kInjectShort:
        // Writes to the ring of the handle's port, so each started handle on that port receives
        // the message, not just this one.
        return Inject(handle->port, param1, param2, false);
    case kInjectSysex:
        return Inject(handle->port, param1, param2, true);
    case kInputLostCount:
        return handle->lost;
    default:
        return MMSYSERR_NOTSUPPORTED;
    }
}

} // namespace vlwmidi
