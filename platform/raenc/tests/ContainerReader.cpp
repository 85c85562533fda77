#include "platform/raenc/tests/ContainerReader.h"
#include "platform/raenc/RaContainer.h"
#include <cstring>
#include <fstream>
#include <iterator>

namespace raenctest {

namespace {

uint16_t Get16(const std::vector<uint8_t>& in, size_t at)
{
    return static_cast<uint16_t>(in[at] | in[at + 1] << 8);
}

uint32_t Get32(const std::vector<uint8_t>& in, size_t at)
{
    return Get16(in, at) | static_cast<uint32_t>(Get16(in, at + 2)) << 16;
}

} // namespace

EncodedFile ReadEncodedFile(const std::string& path)
{
    EncodedFile file;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < raenc::kFixedHeaderSize ||
        std::memcmp(bytes.data(), raenc::kContainerMagic, sizeof(raenc::kContainerMagic)) != 0)
        return file;
    const uint32_t headerSize = Get32(bytes, 8);
    if (headerSize > bytes.size())
        return file;
    file.flavorIndex = Get16(bytes, 12);
    file.flags = Get16(bytes, 14);
    file.flavorName = std::string(reinterpret_cast<const char*>(&bytes[16]),
                                  strnlen(reinterpret_cast<const char*>(&bytes[16]),
                                          raenc::kFlavorNameField));
    file.rate = Get32(bytes, 64);
    file.channels = Get16(bytes, 68);
    file.bits = Get16(bytes, 70);
    file.frames = Get32(bytes, raenc::kFramesOffset);
    size_t at = raenc::kFixedHeaderSize;
    for (std::string* text : {&file.title, &file.author, &file.copyright}) {
        if (at + 2 > headerSize)
            return file;
        const uint16_t length = Get16(bytes, at);
        if (at + 2 + length > headerSize)
            return file;
        text->assign(reinterpret_cast<const char*>(&bytes[at + 2]), length);
        at += 2 + length;
    }
    for (size_t i = headerSize; i + 1 < bytes.size(); i += 2)
        file.samples.push_back(static_cast<int16_t>(Get16(bytes, i)));
    file.valid = true;
    return file;
}

} // namespace raenctest
