/*
 * Writes and reads strings as a four-byte length and then the bytes, which pass through a fixed
 * byte substitution. The writer substitutes every byte; the reader undoes it only when asked, for
 * older records hold some texts plain.
 */
#include "src32/wnx/panels/records/PanelString.h"

#include <new>
#include <vector>

#include "src32/wnx/panels/records/PanelInput.h"
#include "util/files/File.h"

namespace {

// The substitution: an affine map of the byte values (the multiplier is
// odd, so every value has exactly one image), and its inverse.
struct ScrambleTables
{
    uint8_t forward[256];
    uint8_t inverse[256];
    ScrambleTables()
    {
        for (int b = 0; b < 256; ++b)
        {
            // Byte 1 gives 167 + 89 = 256, which wraps to 0, so inverse[0] is 1.
            const uint8_t s = static_cast<uint8_t>((b * 167 + 89) & 0xFF);
            forward[b] = s;
            inverse[s] = static_cast<uint8_t>(b);
        }
    }
};

const ScrambleTables& Tables()
{
    static const ScrambleTables tables;
    return tables;
}

} // namespace

uint8_t ScramblePanelByte(uint8_t byte)
{
    return Tables().forward[byte];
}

uint8_t UnscramblePanelByte(uint8_t byte)
{
    return Tables().inverse[byte];
}

int WritePanelString(CFile& file, const char* text)
{
    // A null text is written like an empty one, as a length of 0.
    const size_t length = text ? std::char_traits<char>::length(text) : 0;
    if (length > 0x7FFFFFFF)
        return 0;
    uint8_t count[4];
    PutLe32(count, static_cast<int32_t>(length));
    if (file.Write(count, 4) != 4)
        return 0;
    if (length == 0)
        return 1;
    std::vector<uint8_t> copy;
    try
    {
        copy.resize(length);
    }
    catch (const std::bad_alloc&)
    {
        return 0;
    }
    for (size_t i = 0; i < length; ++i)
        copy[i] = ScramblePanelByte(static_cast<uint8_t>(text[i]));
    return file.Write(copy.data(), static_cast<long>(length)) == static_cast<long>(length);
}

PanelStringRead ReadPanelString(PanelInput& in, bool unscramble, std::string* text)
{
    text->clear();
    int32_t length = 0;
    if (!in.Read32(&length))
        return PanelStringFailed;
    if (length <= 0)
        return PanelStringNone;
    // This comes before the resize, so a damaged length cannot ask for more memory than the record
    // has bytes.
    if (length > in.Left())
        return PanelStringFailed;
    try
    {
        text->resize(static_cast<size_t>(length));
    }
    catch (const std::bad_alloc&)
    {
        return PanelStringFailed;
    }
    if (!in.Read(&(*text)[0], length))
    {
        text->clear();
        return PanelStringFailed;
    }
    // The bytes are restored before the zero byte is looked for, because a scrambled text can hold
    // zeros of its own: byte 1 is stored as 0.
    if (unscramble)
    {
        for (char& c : *text)
            c = static_cast<char>(UnscramblePanelByte(static_cast<uint8_t>(c)));
    }
    // A text ends at its first zero byte, as the program reads it.
    const size_t end = text->find('\0');
    if (end != std::string::npos)
        text->resize(end);
    return PanelStringText;
}
