// The four entry points. One caller at a time: the open flag and the
// lookup buffers are process-wide, as the library's only user (the lyrics
// view, on the user-interface thread) expects.
#include "hyphen/Hyphenation.h"
#include "hyphen/DictionaryResource.h"
#include "hyphen/DictionarySearch.h"

#include <cstring>

namespace {

HMODULE g_module = nullptr;
int g_open = 0;
hyphen::LookupBuffers g_buffers;

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = module;
        ::DisableThreadLibraryCalls(module);
    }
    return TRUE;
}

extern "C" int WINAPI HyphenGetVersion(int* major, int* minor, int* revision)
{
    if (major)
        *major = hyphen::kVersionMajor;
    if (minor)
        *minor = hyphen::kVersionMinor;
    if (revision)
        *revision = hyphen::kVersionRevision;
    return hyphen::kHyphenOk;
}

extern "C" int WINAPI HyphenOpen()
{
    if (g_open)
        return hyphen::kHyphenAlreadyOpen;
    g_open = 1;
    return hyphen::kHyphenOk;
}

extern "C" int WINAPI HyphenClose()
{
    if (!g_open)
        return hyphen::kHyphenNotOpen;
    g_open = 0;
    return hyphen::kHyphenOk;
}

extern "C" int WINAPI HyphenateWord(const char* word, char* out, int outSize)
{
    if (!g_open)
        return hyphen::kHyphenNotOpen;
    if (word == nullptr || out == nullptr)
        return hyphen::kHyphenBufferTooSmall;
    const std::size_t length = std::strlen(word);
    if (outSize < 0 || static_cast<std::size_t>(outSize) < length + 1)
        return hyphen::kHyphenBufferTooSmall;
    if (IsAsciiLetter(word[0])) {
        if (length == 1 || std::strchr(word, '-') != nullptr)
            return hyphen::kHyphenNotHyphenated;
        const hyphen::DictionaryText dict = hyphen::FindDictionary(g_module, word[0]);
        if (hyphen::FindHyphenated(dict.bytes, dict.size, word, g_buffers)) {
            const std::size_t formLength = std::strlen(g_buffers.hyphenated);
            // A form that does not fit leaves the word as it is rather than
            // writing past the caller's buffer.
            if (formLength + 1 <= static_cast<std::size_t>(outSize)) {
                std::memcpy(out, g_buffers.hyphenated, formLength + 1);
                return hyphen::kHyphenFound;
            }
        }
    }
    std::memmove(out, word, length + 1);
    return hyphen::kHyphenNotHyphenated;
}
