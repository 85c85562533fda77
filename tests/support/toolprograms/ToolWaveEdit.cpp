// A wave editor stand-in of the tests: takes the wave file named first on
// its command line (quoted or not), halves every 16-bit sample of its
// "data" chunk, appends its command line to the file VLW_TOOL_ECHO_FILE
// names, and then stays until the file VLW_TOOL_HOLD_FILE names is gone
// (at most a minute), as an editor stays open until the user closes it.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string firstArgument(const char* line)
{
    // Past the program's own name.
    const char* p = line;
    if (*p == '"')
    {
        p = std::strchr(p + 1, '"');
        p = p ? p + 1 : line + std::strlen(line);
    }
    else
        while (*p && *p != ' ')
            ++p;
    while (*p == ' ')
        ++p;
    if (*p == '"')
    {
        const char* end = std::strchr(p + 1, '"');
        return end ? std::string(p + 1, end) : std::string(p + 1);
    }
    const char* end = p;
    while (*end && *end != ' ')
        ++end;
    return std::string(p, end);
}

bool halveSamples(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file)
        return false;
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    size_t at = 12;
    bool done = false;
    while (at + 8 <= bytes.size())
    {
        uint32_t size;
        std::memcpy(&size, &bytes[at + 4], 4);
        if (std::memcmp(&bytes[at], "data", 4) == 0)
        {
            for (size_t i = at + 8; i + 1 < at + 8 + size && i + 1 < bytes.size(); i += 2)
            {
                int16_t sample;
                std::memcpy(&sample, &bytes[i], 2);
                sample = static_cast<int16_t>(sample / 2);
                std::memcpy(&bytes[i], &sample, 2);
            }
            done = true;
            break;
        }
        at += 8 + size + (size & 1);
    }
    std::fseek(file, 0, SEEK_SET);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return done;
}

} // namespace

int main()
{
    const char* line = ::GetCommandLineA();
    const bool edited = halveSamples(firstArgument(line));
    char echo[MAX_PATH] = "";
    if (::GetEnvironmentVariableA("VLW_TOOL_ECHO_FILE", echo, sizeof echo))
    {
        if (FILE* out = std::fopen(echo, "ab"))
        {
            std::fprintf(out, "%s\n", line);
            std::fclose(out);
        }
    }
    char hold[MAX_PATH] = "";
    if (::GetEnvironmentVariableA("VLW_TOOL_HOLD_FILE", hold, sizeof hold))
        for (int turn = 0; turn < 3000 && ::GetFileAttributesA(hold) != INVALID_FILE_ATTRIBUTES; ++turn)
            ::Sleep(20);
    return edited ? 0 : 1;
}
