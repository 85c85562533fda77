// MIDI input: recording into the record ring, system-exclusive buffering,
// echo and the last key pressed; system messages go to the sync follower.
// Runs on the input driver's thread.
#include "platform/tactus/TactusCore.h"
#include "platform/tactus/RecordIntake.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace tactus {

void TactusCore::OnInput(void* owner, unsigned handle, UINT message, DWORD_PTR param1, DWORD_PTR)
{
    auto* core = static_cast<TactusCore*>(owner);
    if (message == MIM_DATA)
        core->OnShortInput(handle, static_cast<DWORD>(param1));
    else if (message == MIM_LONGDATA)
        core->OnSysexInput(handle, reinterpret_cast<MIDIHDR*>(param1));
}

size_t TactusCore::RecordRoom() const
{
    // Under inputLock_.
    return ring_ ? RecordRingRoom(*ring_) : 0;
}

void TactusCore::LoseInput(const char* what)
{
    // Under inputLock_. Nothing in the ring tells the engine, so the loss is
    // counted and logged.
    ++inputLost_;
    char line[96];
    std::snprintf(line, sizeof line, "Tactus32: the record ring is full; %s was dropped (%lu so far)\n", what,
                  inputLost_);
    OutputDebugStringA(line);
}

void TactusCore::Record(int32_t tick, uint32_t data)
{
    // Under inputLock_. A full ring drops the entry rather than overwrite
    // what the engine has not taken yet.
    if (ring_ && !RecordRingPut(*ring_, tick, data))
        LoseInput("a short message");
}

void TactusCore::Echo(DWORD message)
{
    // Under inputLock_. The port that keeps local control on sounds its own
    // keyboard already, so it never gets the echo.
    if (echoMode_ == 0 || echoDevice_ == 0 || echoDevice_ == localOnDevice_)
        return;
    const DWORD status = message & 0xF0;
    if (status < 0x80 || status > 0xE0)
        return;
    int data1 = static_cast<int>((message >> 8) & 0x7F);
    int data2 = static_cast<int>((message >> 16) & 0x7F);
    if (status == 0x80 || status == 0x90 || status == 0xA0) {
        data1 += echoKeyPlus_;
        while (data1 > 127)
            data1 -= 12;
        while (data1 < 0)
            data1 += 12;
    }
    if (status == 0x90 && data2 > 0) {
        data2 += echoVelPlus_;
        data2 = data2 < 1 ? 1 : data2 > 127 ? 127 : data2;
    }
    devices_.Send(echoDevice_, status | echoChan_ | (static_cast<DWORD>(data1) << 8) | (static_cast<DWORD>(data2) << 16));
}

void TactusCore::OnShortInput(unsigned, DWORD message)
{
    const DWORD status = message & 0xFF;
    // Input carries its status byte; data without one means nothing here.
    if (status < 0x80)
        return;
    if (status >= 0xF0) {
        OnSyncInput(message);
        return;
    }
    const int32_t tick = static_cast<int32_t>(std::floor(PositionNow()));
    std::lock_guard<std::mutex> hold(inputLock_);
    Echo(message);
    if ((status & 0xF0) == 0x90 && ((message >> 16) & 0x7F) > 0) {
        lastKey_ = static_cast<long>((message >> 8) & 0x7F);
        if (macroWindow_)
            PostMessageA(macroWindow_, macroMessage_, macroValue_, static_cast<LPARAM>(message));
    }
    if (RecordsShortInput(message, eventMask_, channelMask_))
        Record(tick, message & 0x00FFFFFF);
}

void TactusCore::OnSysexInput(unsigned handle, MIDIHDR* header)
{
    if (!header)
        return;
    if (header->dwBytesRecorded) {
        // A whole full-frame message in one buffer also locates the time
        // code follower (before the input lock: the follower takes it).
        OnSyncSysexInput(reinterpret_cast<const uint8_t*>(header->lpData), header->dwBytesRecorded);
        const int32_t tick = static_cast<int32_t>(std::floor(PositionNow()));
        std::lock_guard<std::mutex> hold(inputLock_);
        std::vector<uint8_t>& partial = sysexPartial_[handle];
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(header->lpData);
        const size_t length = header->dwBytesRecorded;
        // A new message while one is unfinished: the unfinished one lost its
        // end and cannot be completed by the new one.
        if (!partial.empty() && bytes[0] == 0xF0) {
            partial.clear();
            LoseInput("an unfinished system-exclusive message");
        }
        const bool dropping = sysexDropping_.count(handle) != 0;
        if (dropping && bytes[0] != 0xF0) {
            // The rest of a message dropped as too long, up to its F7.
            if (std::memchr(bytes, 0xF7, length))
                sysexDropping_.erase(handle);
        } else if (partial.size() + length > kLongestSysexInput) {
            // More than the record ring could ever announce: a device that
            // never ends its message must not grow this without limit.
            std::vector<uint8_t>().swap(partial);
            sysexDropping_.insert(handle);
            LoseInput("a system-exclusive message longer than the engine takes");
        } else {
            sysexDropping_.erase(handle);
            partial.insert(partial.end(), bytes, bytes + length);
        }
        if (!partial.empty() && partial.back() == 0xF7) {
            // Whole: announce each 256-byte piece the engine will take. The
            // engine takes one piece for each entry, so a message goes in
            // with all of its entries or not at all: a piece without its
            // entry would be taken as the start of the next message.
            const size_t pieces = (partial.size() + 255) / 256;
            if (RecordRoom() >= pieces) {
                sysexReady_.push_back(std::move(partial));
                for (size_t i = 0; i < pieces; ++i)
                    Record(tick, seqcore::kRecordSysxWaiting);
            } else {
                LoseInput("a system-exclusive message");
            }
            sysexPartial_.erase(handle);
        }
    }
    devices_.Requeue(handle, header);
}

} // namespace tactus
