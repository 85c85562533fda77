// Reads back the container the encoder library writes (RaContainer.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace raenctest {

struct EncodedFile
{
    bool valid = false;  // false for a missing, short or malformed file
    uint16_t flavorIndex = 0;
    uint16_t flags = 0;
    std::string flavorName;
    uint32_t rate = 0;
    uint16_t channels = 0;
    uint16_t bits = 0;
    uint32_t frames = 0;
    std::string title, author, copyright;
    std::vector<int16_t> samples;
};

EncodedFile ReadEncodedFile(const std::string& path);

} // namespace raenctest
