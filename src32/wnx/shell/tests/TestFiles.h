// Whole files as the tests compare them.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

// The bytes of the file at path ("" when it cannot be read).
inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
