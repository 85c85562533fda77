// One encoder instance: takes a flavor and an input format, writes the
// container of RaContainer.h to its output file as samples are fed.
#pragma once
#include "platform/raenc/RaEncoder.h"
#include <windows.h>
#include <cstdint>
#include <string>

namespace raenc {

class EncoderInstance
{
public:
    EncoderInstance() = default;
    ~EncoderInstance();
    EncoderInstance(const EncoderInstance&) = delete;
    EncoderInstance& operator=(const EncoderInstance&) = delete;

    int32_t Initialize(RAencFlavor flavor, const RAencInputFormat& input);
    int32_t SetOutputFile(const char* path);
    void SetTitle(const char* text) { m_title = text ? text : ""; }
    void SetAuthor(const char* text) { m_author = text ? text : ""; }
    void SetCopyright(const char* text) { m_copyright = text ? text : ""; }
    void SetFlag(uint16_t flag, bool on);
    int32_t Start();
    int32_t Encode(const int16_t* samples, uint32_t byteCount);
    int32_t Done();
    void Abort() { m_aborted = true; }

    static constexpr uint32_t kBlockBytes = 4096;

private:
    bool Write(const void* data, uint32_t size);
    void CloseOutput();

    uint32_t m_flavorIndex = 0;
    bool m_initialized = false;
    RAencInputFormat m_input{};
    HANDLE m_output = INVALID_HANDLE_VALUE;
    std::string m_title, m_author, m_copyright;
    uint16_t m_flags = 0;
    bool m_started = false;
    bool m_aborted = false;
    uint64_t m_dataBytes = 0;
};

} // namespace raenc
