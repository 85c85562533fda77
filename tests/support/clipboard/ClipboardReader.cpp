// A second program for the tests that read the Windows clipboard from
// outside the process that filled it. It opens the clipboard, lists every
// registered (named) format offered on it into FOLDER\formats.txt, one name a
// line in the clipboard's order, and writes the data of each into
// FOLDER\NAME.bin. Asking for the data makes the owner render a format
// offered without data, as any other program would.
//
// Usage: nxclipreader.exe FOLDER
// Exit codes: 0 done, 1 bad arguments, 2 the clipboard could not be opened,
// 3 a file could not be written.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The owner of the clipboard may hold it open for a moment (it renders,
// empties or offers): retry for a few seconds before giving up.
bool OpenClipboardPatiently()
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        if (::OpenClipboard(nullptr))
            return true;
        ::Sleep(50);
    }
    return false;
}

bool SaveBytes(const std::string& path, const void* bytes, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = size == 0 || std::fwrite(bytes, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: nxclipreader FOLDER\n");
        return 1;
    }
    const std::string folder = argv[1];
    if (!OpenClipboardPatiently())
    {
        std::fprintf(stderr, "nxclipreader: the clipboard could not be opened (%lu)\n", ::GetLastError());
        return 2;
    }
    std::vector<std::pair<std::string, std::string>> found; // name, data
    for (UINT format = ::EnumClipboardFormats(0); format; format = ::EnumClipboardFormats(format))
    {
        char name[256] = "";
        if (::GetClipboardFormatNameA(format, name, sizeof name) <= 0)
            continue; // a predefined format: not one a program registers
        std::string data;
        if (HANDLE handle = ::GetClipboardData(format))
        {
            const SIZE_T size = ::GlobalSize(handle);
            if (const char* bytes = static_cast<const char*>(::GlobalLock(handle)))
            {
                data.assign(bytes, size);
                ::GlobalUnlock(handle);
            }
        }
        found.emplace_back(name, data);
    }
    ::CloseClipboard();

    std::string list;
    bool written = true;
    for (const auto& entry : found)
    {
        list += entry.first + "\n";
        written = SaveBytes(folder + "\\" + entry.first + ".bin", entry.second.data(), entry.second.size()) && written;
    }
    written = SaveBytes(folder + "\\formats.txt", list.data(), list.size()) && written;
    return written ? 0 : 3;
}
