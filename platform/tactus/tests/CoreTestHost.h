// A test host of the sequencer core: loads the core library as the engine
// does, opens it, opens the driver's ports through it and fills its play
// buffers as the engine's pump would.
#pragma once

#include "platform/midiport/tests/MidiPortTestSupport.h"
#include "seqeng/realtime/core/SeqCoreLayouts.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tactus_test {

using vlwmidi_test::Captured;
using vlwmidi_test::CaptureReader;
using vlwmidi_test::FindInPort;
using vlwmidi_test::FindOutPort;

struct Entry {
    int32_t tick;
    uint32_t data;
    uint16_t track;
    uint16_t extra;
};

inline Entry Note(int32_t tick, int key, int vel, int length, uint16_t track = 1, int chan = 0)
{
    return {tick, seqcore::MakeData(seqcore::kShortMsg, 0x90u | chan | (key << 8) | (vel << 16)), track,
            static_cast<uint16_t>(length)};
}

inline Entry Short(int32_t tick, uint32_t message, uint16_t track = 1)
{
    return {tick, seqcore::MakeData(seqcore::kShortMsg, message), track, 0};
}

inline Entry Tempo(int32_t tick, uint32_t hundredthsBpm)
{
    return {tick, seqcore::MakeData(seqcore::kTempo, hundredthsBpm), 0, 0};
}

class CoreHost {
public:
    CoreHost()
    {
        module_ = LoadLibraryA("Tactus32.DLL");
        if (!module_)
            return;
        auto get = reinterpret_cast<SeqCoreGetObjectProc>(
            reinterpret_cast<void*>(GetProcAddress(module_, "SeqCoreGetObject")));
        core_ = get ? get() : nullptr;
        if (core_ && core_->Open(nullptr))
            pair_ = static_cast<seqcore::PlayBufferPair*>(core_->MapPointer(core_->GetPlayBuffers(), 20, 1));
        if (pair_) {
            pair_->flatA = reinterpret_cast<SeqCoreAddress>(core_->MapPointer(pair_->bufferA, 65524, 1));
            pair_->flatB = reinterpret_cast<SeqCoreAddress>(core_->MapPointer(pair_->bufferB, 65524, 1));
        }
    }
    ~CoreHost()
    {
        if (core_)
            core_->Close();
        // The library stays loaded: the process-wide core object lives in it.
    }

    bool IsReady() const { return pair_ != nullptr; }
    SeqCoreObject* operator->() const { return core_; }
    SeqCoreObject* Get() const { return core_; }
    seqcore::PlayBufferPair& Pair() const { return *pair_; }
    seqcore::PlayBuffer& Buffer(int which) const
    {
        return *reinterpret_cast<seqcore::PlayBuffer*>(which == 0 ? pair_->flatA : pair_->flatB);
    }

    unsigned long OpenOut(const char* name)
    {
        unsigned long handle = 0;
        EXPECT_EQ(core_->OpenMidiOut(&handle, static_cast<unsigned long>(FindOutPort(name))) & 0xFFFF, 0u) << name;
        return handle;
    }
    unsigned long OpenIn(const char* name)
    {
        unsigned long handle = 0;
        EXPECT_EQ(core_->OpenMidiIn(&handle, static_cast<unsigned long>(FindInPort(name))) & 0xFFFF, 0u) << name;
        return handle;
    }

    // Fills one buffer as the engine does: flags, entries, then ready.
    void Fill(int which, int32_t first, int32_t end, const std::vector<Entry>& entries, unsigned long device,
              bool restart = false, bool loopRestart = false, bool loopEnd = false)
    {
        seqcore::PlayBuffer& buffer = Buffer(which);
        buffer.firstTick = first;
        buffer.endTick = end;
        buffer.restart = restart;
        buffer.loopRestart = loopRestart;
        buffer.loopEnd = loopEnd;
        buffer.corePlayed = 0;
        buffer.count = static_cast<uint16_t>(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            buffer.entries[i].tick = entries[i].tick;
            buffer.entries[i].data = entries[i].data;
            buffer.entries[i].track = entries[i].track;
            buffer.entries[i].device = static_cast<uint32_t>(device);
            buffer.entries[i].extra = entries[i].extra;
        }
        MemoryBarrier();
        buffer.ready = 1;
    }

    // Waits (polling the shared flags, as the engine's pump does) until
    // done() holds; the limit only ends a failing test.
    bool WaitUntil(const std::function<bool()>& done, DWORD limitMs = 10000)
    {
        DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > limitMs)
                return false;
            Sleep(1);
        }
        return true;
    }

private:
    HMODULE module_ = nullptr;
    SeqCoreObject* core_ = nullptr;
    seqcore::PlayBufferPair* pair_ = nullptr;
};

// The test's own handle of a test input port, through which it injects.
class Injector {
public:
    explicit Injector(const char* name)
    {
        if (midiInOpen(&in_, FindInPort(name), 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
            in_ = nullptr;
    }
    ~Injector()
    {
        if (in_)
            midiInClose(in_);
    }
    void Short(DWORD message) { EXPECT_EQ(midiInMessage(in_, vlwmidi::kInjectShort, message, 0), MMSYSERR_NOERROR); }
    void Sysex(const std::vector<uint8_t>& bytes)
    {
        EXPECT_EQ(midiInMessage(in_, vlwmidi::kInjectSysex, reinterpret_cast<DWORD_PTR>(bytes.data()), bytes.size()),
                  MMSYSERR_NOERROR);
    }

private:
    HMIDIIN in_ = nullptr;
};

// The record ring as the engine reads it.
struct Ring {
    seqcore::RecordRing* ring;
    static Ring Of(CoreHost& core)
    {
        return Ring{static_cast<seqcore::RecordRing*>(core->MapPointer(core->GetRecordBuffers(), 32772, 1))};
    }
    std::vector<seqcore::RecordEntry> Take()
    {
        std::vector<seqcore::RecordEntry> taken;
        while (ring->readIndex != ring->writeIndex) {
            taken.push_back(ring->entries[ring->readIndex]);
            ring->readIndex = static_cast<uint16_t>((ring->readIndex + 1) % seqcore::kRecordEntries);
        }
        return taken;
    }
    // What the core records until at least count entries have come (fewer
    // only when the wait's limit ends a failing test).
    std::vector<seqcore::RecordEntry> TakeAtLeast(CoreHost& core, size_t count)
    {
        std::vector<seqcore::RecordEntry> taken;
        core.WaitUntil([&] {
            for (const auto& e : Take())
                taken.push_back(e);
            return taken.size() >= count;
        });
        return taken;
    }
};

inline std::vector<DWORD> ShortMessages(const std::vector<Captured>& log)
{
    std::vector<DWORD> messages;
    for (const Captured& c : log)
        if (c.record.kind == vlwmidi::kShort)
            messages.push_back(c.record.shortMsg);
    return messages;
}

} // namespace tactus_test
