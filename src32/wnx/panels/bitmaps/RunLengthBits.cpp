#include "src32/wnx/panels/bitmaps/RunLengthBits.h"

namespace {

// The colour index of the i-th pixel of a run: RLE8 gives every pixel the
// byte; RLE4 alternates the byte's high and low nibbles.
uint8_t runLengthPixel(int bitCount, uint8_t value, size_t i)
{
    if (bitCount == 8)
        return value;
    return i % 2 == 0 ? static_cast<uint8_t>(value >> 4) : static_cast<uint8_t>(value & 0x0F);
}

// The i-th pixel of an absolute run whose pixels start at data.
uint8_t absolutePixel(int bitCount, const uint8_t* data, size_t i)
{
    if (bitCount == 8)
        return data[i];
    return runLengthPixel(4, data[i / 2], i);
}

} // namespace

bool WalkRunLengthBits(const uint8_t* bits, size_t size, int bitCount, int32_t width, int32_t height,
                       uint8_t* rows, size_t stride)
{
    if ((bitCount != 8 && bitCount != 4) || width <= 0 || height <= 0 || (size && !bits))
        return false;
    // Each code moves the position by at most 255 pixels, so 64 bits hold
    // it for any size of bits.
    int64_t x = 0;
    int64_t y = 0;
    size_t at = 0;
    // Whether count pixels from the position lie within the picture's row.
    auto fits = [&](int64_t count) { return y < height && x + count <= width; };
    while (at < size)
    {
        if (size - at < 2)
            return false;
        const uint8_t count = bits[at];
        const uint8_t value = bits[at + 1];
        at += 2;
        if (count > 0)
        {
            if (!fits(count))
                return false;
            if (rows)
                for (size_t i = 0; i < count; ++i)
                    rows[static_cast<size_t>(y) * stride + static_cast<size_t>(x) + i] =
                        runLengthPixel(bitCount, value, i);
            x += count;
            continue;
        }
        switch (value)
        {
        case 0: // end of line
            x = 0;
            ++y;
            break;
        case 1: // end of bitmap
            return true;
        case 2: // delta: right and up by the next two bytes
            if (size - at < 2)
                return false;
            x += bits[at];
            y += bits[at + 1];
            at += 2;
            break;
        default:
        {
            // An absolute run of value pixels, padded to a 16-bit word.
            const size_t bytes = bitCount == 8 ? value : (static_cast<size_t>(value) + 1) / 2;
            if (size - at < bytes || !fits(value))
                return false;
            if (rows)
                for (size_t i = 0; i < value; ++i)
                    rows[static_cast<size_t>(y) * stride + static_cast<size_t>(x) + i] =
                        absolutePixel(bitCount, bits + at, i);
            x += value;
            at += bytes;
            // The padding byte is not read: bits that end without it end
            // the picture there.
            if (bytes % 2 != 0 && at < size)
                ++at;
            break;
        }
        }
    }
    return true;
}
