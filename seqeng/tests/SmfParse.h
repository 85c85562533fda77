// A small Standard MIDI File parser of the writer's tests: the chunks of a
// written file as items with their absolute times, so tests compare what
// was written without restating the writer.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace SmfTest
{
struct SmfItem
{
    // Ticks since the start of the chunk: the sum of the delta times so far.
    long time;
    std::vector<uint8_t> bytes; // the full message: status (also when running), data; FF type data; F0 data
    bool running;               // the status byte was left out
    // The running flag is left out, so an expected item matches however its status was written. A
    // test of running status must look at the flag itself.
    bool operator==(const SmfItem& o) const { return time == o.time && bytes == o.bytes; }
};

// gtest prints items through this when a comparison fails.
inline std::ostream& operator<<(std::ostream& out, const SmfItem& item)
{
    out << "{" << item.time << ":";
    for (uint8_t b : item.bytes)
        out << " " << std::hex << static_cast<int>(b) << std::dec;
    return out << "}";
}

// The fields are filled as parsing proceeds, so a file that fails halfway still shows its header
// and the chunks before the failure. Check ok before relying on the rest.
struct SmfParsed
{
    int format = -1;
    int chunkCount = -1;
    int division = -1;
    std::vector<std::vector<SmfItem>> chunks; // end-of-track events left out
    bool ok = false;
};

inline SmfParsed ParseSmf(const std::vector<uint8_t>& data, size_t at = 0)
{
    SmfParsed parsed;
    // Reads n bytes with the highest first: 01 E0 gives 1 * 256 + 224 = 480.
    auto be = [&](size_t p, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | data[p + i];
        return v;
    };
    // 14 bytes are the chunk name, its length and three 16-bit fields. Without them the header
    // values stay -1.
    if (data.size() < at + 14 || std::string(data.begin() + at, data.begin() + at + 4) != "MThd")
        return parsed;
    parsed.format = static_cast<int>(be(at + 8, 2));
    parsed.chunkCount = static_cast<int>(be(at + 10, 2));
    parsed.division = static_cast<int>(be(at + 12, 2));
    size_t p = at + 14;
    while (p + 8 <= data.size() && std::string(data.begin() + p, data.begin() + p + 4) == "MTrk")
    {
        const size_t end = p + 8 + be(p + 4, 4);
        if (end > data.size())
            return parsed;
        p += 8;
        std::vector<SmfItem> items;
        long time = 0;
        // Declared inside the loop, so running status does not carry over from one chunk to the
        // next.
        uint8_t status = 0;
        bool ended = false;
        // Seven bits per byte, the top bit meaning that more follow: 83 60 gives 3 * 128 + 96 =
        // 480.
        auto varLen = [&]() {
            uint32_t v = 0;
            uint8_t b;
            do
            {
                b = data[p++];
                v = (v << 7) | (b & 0x7F);
            } while (b & 0x80);
            return v;
        };
        while (p < end && !ended)
        {
            time += static_cast<long>(varLen());
            SmfItem item{time, {}, false};
            uint8_t b = data[p];
            if (b == 0xFF)
            {
                const uint8_t type = data[p + 1];
                p += 2;
                const uint32_t n = varLen();
                // The length is not stored, so expected items hold only the type and the data.
                item.bytes = {0xFF, type};
                item.bytes.insert(item.bytes.end(), data.begin() + p, data.begin() + p + n);
                p += n;
                ended = type == 0x2F;
            }
            else if (b == 0xF0 || b == 0xF7)
            {
                ++p;
                const uint32_t n = varLen();
                item.bytes = {b};
                item.bytes.insert(item.bytes.end(), data.begin() + p, data.begin() + p + n);
                p += n;
            }
            else
            {
                if (b & 0x80)
                {
                    status = b;
                    ++p;
                }
                else
                {
                    // The byte just looked at is already the first data byte, so p stays where it
                    // is.
                    item.running = true;
                }
                // Program change and channel pressure carry one data byte, the other channel
                // messages two.
                const int n = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
                item.bytes = {status};
                item.bytes.insert(item.bytes.end(), data.begin() + p, data.begin() + p + n);
                p += n;
            }
            if (!ended)
                items.push_back(item);
        }
        // The end-of-track event must close the chunk exactly at its stated length. Otherwise the
        // chunk is dropped and ok stays false.
        if (!ended || p != end)
            return parsed;
        parsed.chunks.push_back(items);
    }
    // Bytes after the last track chunk make the parse fail. The chunk count of the header is not
    // compared here.
    parsed.ok = p == data.size();
    return parsed;
}

inline SmfItem Item(long time, std::vector<uint8_t> bytes)
{
    return SmfItem{time, bytes, false};
}

inline SmfItem TextItem(long time, int type, const std::string& text)
{
    std::vector<uint8_t> bytes{0xFF, static_cast<uint8_t>(type)};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return SmfItem{time, bytes, false};
}

// The channel messages of a chunk only.
inline std::vector<SmfItem> ChannelItems(const std::vector<SmfItem>& items)
{
    std::vector<SmfItem> channel;
    // The first byte is the status even for a running message, so this test drops just the F0, F7
    // and FF items.
    for (const SmfItem& item : items)
        if (item.bytes[0] < 0xF0)
            channel.push_back(item);
    return channel;
}
}
