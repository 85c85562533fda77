// A listener on the loopback port's input side, for the tests of what the
// keyboard sends.
#pragma once

#include "src32/kscape/logic/LoopbackPort.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace kscape_test {

using kscape::kLoopbackPortName;

// A listener on the loopback port's input side, as the main program's
// engine has it open: it collects what the keyboard's sends deliver.
class LoopbackListener {
public:
    LoopbackListener() : m_arrived(::CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}
    ~LoopbackListener()
    {
        if (m_port) {
            ::midiInStop(m_port);
            ::midiInClose(m_port);
        }
        ::CloseHandle(m_arrived);
    }

    bool Open()
    {
        const UINT count = ::midiInGetNumDevs();
        for (UINT device = 0; device < count; ++device) {
            MIDIINCAPSA caps = {};
            if (::midiInGetDevCapsA(device, &caps, sizeof caps) == MMSYSERR_NOERROR
                && std::strcmp(caps.szPname, kLoopbackPortName) == 0) {
                if (::midiInOpen(&m_port, device, reinterpret_cast<DWORD_PTR>(&Callback),
                                 reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION) != MMSYSERR_NOERROR)
                    return false;
                return ::midiInStart(m_port) == MMSYSERR_NOERROR;
            }
        }
        return false;
    }

    // Waits (bounded) until count messages have arrived; returns them.
    std::vector<uint32_t> WaitFor(size_t count)
    {
        for (int rounds = 0; rounds < 100; ++rounds) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_messages.size() >= count)
                    return m_messages;
            }
            ::WaitForSingleObject(m_arrived, 100);
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages;
    }

    // Waits (bounded) until the message has arrived at or after index
    // from; returns its index, or -1.
    int WaitForMessage(uint32_t message, size_t from = 0)
    {
        for (int rounds = 0; rounds < 150; ++rounds) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                for (size_t i = from; i < m_messages.size(); ++i) {
                    if (m_messages[i] == message)
                        return static_cast<int>(i);
                }
            }
            ::WaitForSingleObject(m_arrived, 100);
        }
        return -1;
    }

    std::vector<uint32_t> Messages()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages;
    }

    size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages.size();
    }

private:
    static void CALLBACK Callback(HMIDIIN, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR)
    {
        if (message != MIM_DATA)
            return;
        auto* self = reinterpret_cast<LoopbackListener*>(instance);
        {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->m_messages.push_back(static_cast<uint32_t>(param1));
        }
        ::SetEvent(self->m_arrived);
    }

    HMIDIIN m_port = nullptr;
    HANDLE m_arrived;
    std::mutex m_mutex;
    std::vector<uint32_t> m_messages;
};

} // namespace kscape_test
