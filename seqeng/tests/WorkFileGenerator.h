// Work-file images made and taken apart without the song code: a generator
// that writes the header and records field by field as the file format's
// tables give them (so fixtures of the read-only and older records are made
// here, never copied from elsewhere) and a walker over the records of an
// image. The tests and the fuzz target's seed corpus use them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace WorkTest
{
typedef std::vector<uint8_t> Bytes;

// Builds an image: the header, then records whose lengths are filled in when
// the next record begins (or given outright to make a damaged one).
class Image
{
public:
    explicit Image(int version = 0x0300)
    {
        const char magic[] = "NORVANTA";
        m_bytes.assign(magic, magic + 8);
        m_bytes.push_back(0x1A);
        U16(version);
    }

    // A record whose length is what follows until the next record.
    Image& Record(int id)
    {
        Close();
        U8(id);
        m_open = m_bytes.size();
        U32(0);
        return *this;
    }
    // A record with a length field of its own choosing.
    Image& RecordWithLength(int id, int32_t length)
    {
        Close();
        U8(id);
        I32(length);
        return *this;
    }
    Image& U8(int v)
    {
        m_bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Image& I8(int v) { return U8(v & 0xFF); }
    Image& U16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    Image& I16(int v) { return U16(v & 0xFFFF); }
    Image& U32(uint32_t v) { return U16(static_cast<int>(v & 0xFFFF)).U16(static_cast<int>(v >> 16)); }
    Image& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    Image& Zeros(int n)
    {
        m_bytes.insert(m_bytes.end(), static_cast<size_t>(n), 0);
        return *this;
    }
    Image& Raw(const Bytes& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Image& Raw(const std::string& text)
    {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    // A length byte and the text.
    Image& Short(const std::string& text) { return U8(static_cast<int>(text.size())).Raw(text); }
    // A uint32 length and the text.
    Image& Long(const std::string& text) { return U32(static_cast<uint32_t>(text.size())).Raw(text); }
    // An event head: 24-bit time and kind byte.
    Image& Head(long time, int kind) { return U32((static_cast<uint32_t>(time) & 0xFFFFFF) | (kind << 24)); }

    // The image with the end record.
    Bytes End()
    {
        Close();
        Bytes bytes = m_bytes;
        bytes.push_back(255);
        return bytes;
    }
    // The image as it is, without an end record.
    Bytes Cut()
    {
        Close();
        return m_bytes;
    }

private:
    void Close()
    {
        if (m_open == 0)
            return;
        const uint32_t length = static_cast<uint32_t>(m_bytes.size() - m_open - 4);
        std::memcpy(&m_bytes[m_open], &length, 4);
        m_open = 0;
    }

    Bytes m_bytes;
    size_t m_open = 0;
};

struct Record
{
    int id;
    Bytes payload;
};

// The records of an image up to the end record, or up to the first record
// that the image does not hold whole.
inline std::vector<Record> Records(const Bytes& image)
{
    std::vector<Record> records;
    size_t at = 11;
    while (at + 5 <= image.size() && image[at] != 255)
    {
        uint32_t length = 0;
        std::memcpy(&length, &image[at + 1], 4);
        if (length > image.size() - at - 5)
            break;
        records.push_back({image[at], Bytes(image.begin() + static_cast<long>(at) + 5,
                                             image.begin() + static_cast<long>(at + 5 + length))});
        at += 5 + length;
    }
    return records;
}

// The image without its records of that id.
inline Bytes WithoutRecords(const Bytes& image, int id)
{
    Bytes out(image.begin(), image.begin() + 11);
    for (const Record& r : Records(image))
    {
        if (r.id == id)
            continue;
        out.push_back(static_cast<uint8_t>(r.id));
        const uint32_t length = static_cast<uint32_t>(r.payload.size());
        out.insert(out.end(), reinterpret_cast<const uint8_t*>(&length), reinterpret_cast<const uint8_t*>(&length) + 4);
        out.insert(out.end(), r.payload.begin(), r.payload.end());
    }
    out.push_back(255);
    return out;
}
}
