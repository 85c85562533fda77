#include "platform/raenc/RaEncoderInstance.h"
#include "platform/raenc/RaContainer.h"
#include "platform/raenc/RaFlavors.h"
#include <cstring>
#include <vector>

namespace raenc {

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, static_cast<uint16_t>(value));
    Put16(out, static_cast<uint16_t>(value >> 16));
}

void PutText(std::vector<uint8_t>& out, const std::string& text)
{
    const size_t length = text.size() < 0xFFFF ? text.size() : 0xFFFF;
    Put16(out, static_cast<uint16_t>(length));
    out.insert(out.end(), text.begin(), text.begin() + length);
}

} // namespace

EncoderInstance::~EncoderInstance()
{
    CloseOutput();
}

int32_t EncoderInstance::Initialize(RAencFlavor flavor, const RAencInputFormat& input)
{
    if (!FlavorAt(flavor - kFlavorBase))
        return RAencBadFlavor;
    // Only complete headers of 16-bit samples with a rate and channels.
    if (input.complete != 1 || input.bitsPerSample != 16 || input.samplesPerSecond == 0 ||
        input.channels == 0)
        return RAencBadInputFormat;
    m_flavorIndex = flavor - kFlavorBase;
    m_input = input;
    m_initialized = true;
    return 0;
}

int32_t EncoderInstance::SetOutputFile(const char* path)
{
    CloseOutput();
    if (!path || !*path)
        return RAencCannotWrite;
    m_output = ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    return m_output == INVALID_HANDLE_VALUE ? RAencCannotWrite : 0;
}

void EncoderInstance::SetFlag(uint16_t flag, bool on)
{
    m_flags = on ? static_cast<uint16_t>(m_flags | flag) : static_cast<uint16_t>(m_flags & ~flag);
}

int32_t EncoderInstance::Start()
{
    if (!m_initialized || m_output == INVALID_HANDLE_VALUE)
        return RAencNotOpen;
    std::vector<uint8_t> header(kContainerMagic, kContainerMagic + sizeof(kContainerMagic));
    Put32(header, 0);  // header size, set below
    Put16(header, static_cast<uint16_t>(m_flavorIndex));
    Put16(header, m_flags);
    char name[kFlavorNameField] = {};
    std::strncpy(name, FlavorAt(m_flavorIndex)->name, kFlavorNameField - 1);
    header.insert(header.end(), name, name + kFlavorNameField);
    Put32(header, m_input.samplesPerSecond);
    Put16(header, m_input.channels);
    Put16(header, 16);
    Put32(header, 0);  // sample frames, written by Done
    PutText(header, m_title);
    PutText(header, m_author);
    PutText(header, m_copyright);
    const uint32_t size = static_cast<uint32_t>(header.size());
    std::memcpy(&header[8], &size, sizeof(size));
    if (!Write(header.data(), size))
        return RAencCannotWrite;
    m_started = true;
    m_dataBytes = 0;
    return 0;
}

int32_t EncoderInstance::Encode(const int16_t* samples, uint32_t byteCount)
{
    if (!m_started)
        return RAencNotOpen;
    if (m_aborted || byteCount == 0)
        return 0;
    if (!samples || !Write(samples, byteCount))
        return RAencCannotWrite;
    m_dataBytes += byteCount;
    return 0;
}

int32_t EncoderInstance::Done()
{
    if (!m_started)
        return RAencNotOpen;
    m_started = false;
    const uint32_t frameBytes = 2u * m_input.channels;
    const uint32_t frames = static_cast<uint32_t>(m_dataBytes / frameBytes);
    LARGE_INTEGER at;
    at.QuadPart = kFramesOffset;
    const bool written = ::SetFilePointerEx(m_output, at, nullptr, FILE_BEGIN) &&
                         Write(&frames, sizeof(frames));
    CloseOutput();
    return written ? 0 : RAencCannotWrite;
}

bool EncoderInstance::Write(const void* data, uint32_t size)
{
    DWORD done = 0;
    return ::WriteFile(m_output, data, size, &done, nullptr) && done == size;
}

void EncoderInstance::CloseOutput()
{
    if (m_output != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_output);
    m_output = INVALID_HANDLE_VALUE;
}

} // namespace raenc
