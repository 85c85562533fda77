/*
 * Loads an optional hyphenation DLL and runs text through a hyphenating function one word at a
 * time. A caller that binds with open set must end with ReleaseHyphenationLibrary, and the
 * function pointer is valid only until then. HyphenateText knows nothing of the DLL: it takes the
 * work as a callback that rewrites a word in its buffer.
 */
#include "src32/wnx/views/track/lyrics/Hyphenation.h"

#include <cstring>

#include "src32/wnx/shell/settings/IniSettings.h"

namespace {

const int kWordBufferSize = 128;

// An export of the library as its own function type.
template <class Function>
Function procAddress(HMODULE module, const char* name)
{
    // A missing export stays null through both casts, so callers test the result before calling
    // it.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

bool isDelimiter(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '.' || c == ',';
}

} // namespace

int BindHyphenationLibrary(int open, HMODULE* module, HyphenateWordFn* hyphenate)
{
    *module = nullptr;
    *hyphenate = nullptr;
    char path[MAX_PATH + 1] = "";
    GetIniString(nullptr, "HyphenDir", "", path, sizeof path);
    if (!*path)
        return 0;
    // A missing file must not stop the program with the system's box.
    const UINT previousMode = ::SetErrorMode(SEM_NOOPENFILEERRORBOX | SEM_FAILCRITICALERRORS);
    HMODULE library = ::LoadLibraryA(path);
    ::SetErrorMode(previousMode);
    if (!library)
        return 0;
    bool usable = false;
    auto getVersion = procAddress<HyphenGetVersionFn>(library, "HyphenGetVersion");
    // The starting values fail the test below, so a library that reports success without filling
    // in the numbers is rejected.
    int major = 0, minor = -1, build = -1;
    if (getVersion && getVersion(&major, &minor, &build) == 0 && major > 0 && minor >= 0 && build >= 0)
    {
        auto openLibrary = procAddress<HyphenOpenFn>(library, "HyphenOpen");
        // Without open, HyphenOpen is not called at all, and a usable version plus the
        // HyphenateWord export are enough.
        if (!open || (openLibrary && openLibrary() == 0))
        {
            *hyphenate = procAddress<HyphenateWordFn>(library, "HyphenateWord");
            usable = *hyphenate != nullptr;
        }
    }
    if (!usable)
    {
        ::FreeLibrary(library);
        *hyphenate = nullptr;
        return 0;
    }
    *module = library;
    return 1;
}

void ReleaseHyphenationLibrary(HMODULE module)
{
    if (!module)
        return;
    if (auto closeLibrary = procAddress<HyphenCloseFn>(module, "HyphenClose"))
        closeLibrary();
    ::FreeLibrary(module);
}

int IsHyphenationAvailable()
{
    // The library was not opened here, so it is freed directly, without the HyphenClose call that
    // ReleaseHyphenationLibrary makes.
    HMODULE module = nullptr;
    HyphenateWordFn hyphenate = nullptr;
    if (!BindHyphenationLibrary(0, &module, &hyphenate))
        return 0;
    ::FreeLibrary(module);
    return 1;
}

bool HyphenateText(const std::string& text, const std::function<void(char* word)>& hyphenate,
                   const std::function<void(long done, long total)>& progress, std::string* result)
{
    result->clear();
    const size_t end = text.size();
    size_t pos = 0;
    long words = 0;
    while (pos < end)
    {
        char word[kWordBufferSize] = "";
        int length = 0;
        // A run of 70 letters is handed over as 64 and then 6; no delimiter stands between them,
        // so the two results join up again. The 128-byte buffer leaves room for the hyphens added
        // to 64 characters.
        while (pos < end && length < kHyphenWordLimit && !isDelimiter(text[pos]))
            word[length++] = text[pos++];
        word[length] = '\0';
        if (length > 0)
        {
            hyphenate(word);
            // The callback may have filled the whole buffer; this terminator keeps strlen inside
            // it.
            word[kWordBufferSize - 1] = '\0';
            // The buffer now holds the hyphenated form, one longer per break:
            // its own length decides whether it fits.
            if (result->size() + std::strlen(word) + 1 >= static_cast<size_t>(kHyphenResultSize))
                return false;
            *result += word;
        }
        while (pos < end && isDelimiter(text[pos]) && result->size() + 2 < static_cast<size_t>(kHyphenResultSize))
        {
            // The delimiters are single-byte; a lead byte never is one.
            result->push_back(text[pos++]);
        }
        // A delimiter still waiting here means the loop above stopped for lack of room, not at the
        // next word.
        if (pos < end && isDelimiter(text[pos]))
            return false;
        // Rounds that only copied delimiters do not count as words, so leading blanks cause no
        // progress call.
        if (length > 0 && ++words % 32 == 0 && progress)
            progress(static_cast<long>(pos), static_cast<long>(end));
    }
    return true;
}
