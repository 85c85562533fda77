/*
 * Stores a percussion layout in a stream and reads it back as a length followed by the layout's
 * flat image. Saving and loading both work directly on the layout the caller passed in, which is
 * borrowed and never freed here. Loading changes only the layout; the open page shows the new
 * bindings once AfterLoad runs the refill callback, so that call has to follow a successful load.
 */
#include "src32/wnx/views/staff/dialogs/PercLayoutPreset.h"

#include <objidl.h>

#include <cstdint>
#include <vector>

#include "seqeng/model/tracks/PercLayout.h"

namespace {

// A layout binds at most every one of the 128 keys.
const long kLargestImage = CPercLayout::FlatHeaderSize + 128L * CPercLayout::FlatMappingSize;

bool readAll(IStream* stream, void* buffer, ULONG size)
{
    ULONG got = 0;
    // Read can succeed with fewer bytes at the end of the stream, so the count is compared too.
    return SUCCEEDED(stream->Read(buffer, size, &got)) && got == size;
}

bool writeAll(IStream* stream, const void* buffer, ULONG size)
{
    ULONG put = 0;
    return SUCCEEDED(stream->Write(buffer, size, &put)) && put == size;
}

} // namespace

const char* CPercLayoutPreset::GetPresetClassId()
{
    return "{5B525600-39B9-11D0-BBF3-00AA00A864A5}";
}

int CPercLayoutPreset::AfterLoad()
{
    // Calling an empty std::function would throw, so a preset made without a callback skips the
    // refill.
    if (m_refill)
        m_refill();
    return 1;
}

int CPercLayoutPreset::LoadPresetData(IStream* stream)
{
    if (!stream || !m_layout)
        return 0;
    unsigned char lengthBytes[4];
    if (!readAll(stream, lengthBytes, sizeof lengthBytes))
        return 0;
    // Low byte first, matching SavePresetData: bytes 04 01 00 00 give 260. The cast keeps the top
    // byte's shift out of the sign bit.
    const uint32_t length = lengthBytes[0] | (lengthBytes[1] << 8) | (lengthBytes[2] << 16) |
                            (static_cast<uint32_t>(lengthBytes[3]) << 24);
    // Checked before the buffer is allocated, so a damaged length cannot ask for up to 4 GB.
    if (length < static_cast<uint32_t>(CPercLayout::FlatHeaderSize) || length > static_cast<uint32_t>(kLargestImage))
        return 0;
    std::vector<unsigned char> image(length);
    if (!readAll(stream, image.data(), length))
        return 0;
    // A layout that does not load leaves the bindings as they were.
    std::vector<unsigned char> before(static_cast<size_t>(m_layout->FlatLength()));
    m_layout->SaveToFlat(before.data());
    if (m_layout->LoadFromFlat(image.data(), static_cast<long>(length)))
        return 1;
    m_layout->LoadFromFlat(before.data(), static_cast<long>(before.size()));
    return 0;
}

int CPercLayoutPreset::SavePresetData(IStream* stream)
{
    if (!stream || !m_layout)
        return 0;
    // SaveToFlat is given no size, so the buffer must have exactly the length the layout reports.
    const long length = m_layout->FlatLength();
    std::vector<unsigned char> image(static_cast<size_t>(length));
    m_layout->SaveToFlat(image.data());
    const unsigned char lengthBytes[4] = {static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                                          static_cast<unsigned char>(length >> 16),
                                          static_cast<unsigned char>(length >> 24)};
    return writeAll(stream, lengthBytes, sizeof lengthBytes) && writeAll(stream, image.data(), static_cast<ULONG>(length))
               ? 1
               : 0;
}
