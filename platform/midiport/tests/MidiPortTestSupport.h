// Helpers of the driver's tests: finding ports by name, reading a capture
// port's log and collecting what an input port delivers.
#pragma once

#include "platform/midiport/MidiPortProtocol.h"

#include <windows.h>
#include <mmsystem.h>

#include <mutex>
#include <string>
#include <vector>

namespace vlwmidi_test {

inline int FindOutPort(const char* name)
{
    UINT count = midiOutGetNumDevs();
    for (UINT i = 0; i < count; ++i) {
        MIDIOUTCAPSA caps;
        if (midiOutGetDevCapsA(i, &caps, sizeof(caps)) == MMSYSERR_NOERROR && std::string(caps.szPname) == name)
            return static_cast<int>(i);
    }
    return -1;
}

inline int FindInPort(const char* name)
{
    UINT count = midiInGetNumDevs();
    for (UINT i = 0; i < count; ++i) {
        MIDIINCAPSA caps;
        if (midiInGetDevCapsA(i, &caps, sizeof(caps)) == MMSYSERR_NOERROR && std::string(caps.szPname) == name)
            return static_cast<int>(i);
    }
    return -1;
}

struct Captured {
    vlwmidi::CaptureRecord record;
    std::vector<uint8_t> data;
};

// A capture port opened by the test itself: it reads the log that every
// handle of the port in this process writes, starting empty.
class CaptureReader {
public:
    explicit CaptureReader(const char* name)
    {
        int port = FindOutPort(name);
        if (port >= 0 && midiOutOpen(&out_, static_cast<UINT>(port), 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
            out_ = nullptr;
        if (out_)
            Clear();
    }
    ~CaptureReader()
    {
        if (out_)
            midiOutClose(out_);
    }
    bool IsOpen() const { return out_ != nullptr; }
    HMIDIOUT Handle() const { return out_; }
    void Clear() { midiOutMessage(out_, vlwmidi::kCaptureClear, 0, 0); }
    std::vector<Captured> Read() const
    {
        std::vector<Captured> all;
        DWORD count = midiOutMessage(out_, vlwmidi::kCaptureCount, 0, 0);
        for (DWORD i = 0; i < count; ++i) {
            Captured one;
            one.data.resize(4096);
            vlwmidi::CaptureRead read{i, {}, one.data.data(), static_cast<uint32_t>(one.data.size())};
            if (midiOutMessage(out_, vlwmidi::kCaptureRead, reinterpret_cast<DWORD_PTR>(&read), 0) != MMSYSERR_NOERROR)
                break;
            one.record = read.record;
            one.data.resize(read.record.length < 4096 ? read.record.length : 4096);
            all.push_back(one);
        }
        return all;
    }

private:
    HMIDIOUT out_ = nullptr;
};

// What an input port delivered through a function callback.
struct InputCollector {
    std::mutex lock;
    std::vector<DWORD> shortMessages;
    std::vector<uint8_t> sysex;
    int sysexBuffers = 0;
    int longErrors = 0;
    HANDLE arrived = CreateEventA(nullptr, FALSE, FALSE, nullptr);

    ~InputCollector() { CloseHandle(arrived); }

    static void CALLBACK Callback(HMIDIIN, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR)
    {
        auto* self = reinterpret_cast<InputCollector*>(instance);
        std::lock_guard<std::mutex> hold(self->lock);
        if (message == MIM_DATA) {
            self->shortMessages.push_back(static_cast<DWORD>(param1));
        } else if (message == MIM_LONGDATA) {
            auto* header = reinterpret_cast<MIDIHDR*>(param1);
            self->sysex.insert(self->sysex.end(), header->lpData, header->lpData + header->dwBytesRecorded);
            ++self->sysexBuffers;
        } else if (message == MIM_LONGERROR) {
            ++self->longErrors;
        } else {
            return;
        }
        SetEvent(self->arrived);
    }

    // Waits until pred holds; the arrival event wakes it, the time limit only
    // ends a failing test.
    template <typename Pred>
    bool WaitFor(Pred pred, DWORD limitMs = 5000)
    {
        DWORD start = GetTickCount();
        for (;;) {
            {
                std::lock_guard<std::mutex> hold(lock);
                if (pred(*this))
                    return true;
            }
            if (GetTickCount() - start > limitMs)
                return false;
            WaitForSingleObject(arrived, 100);
        }
    }
};

// Opens the named input port with got's callback.
inline MMRESULT OpenCollecting(HMIDIIN* in, const char* name, InputCollector& got)
{
    return midiInOpen(in, FindInPort(name), reinterpret_cast<DWORD_PTR>(&InputCollector::Callback),
                      reinterpret_cast<DWORD_PTR>(&got), CALLBACK_FUNCTION);
}

} // namespace vlwmidi_test
