// A stand-in for the hyphenation library in the lyrics view's tests: the
// same four entry points, a few fixed hyphenations, and a version set at
// build time (a second build reports 0.9.0 and must not be used).
#include <windows.h>

#include <cstring>

#ifndef STUB_MAJOR
#define STUB_MAJOR 1
#endif
#ifndef STUB_MINOR
#define STUB_MINOR 0
#endif

namespace {

int open = 0;

struct Entry
{
    const char* word;
    const char* hyphenated;
};
const Entry kEntries[] = {
    {"happy", "hap-py"},
    {"birthday", "birth-day"},
    {"wonderful", "won-der-ful"},
    {"yesterday", "yes-ter-day"},
    {"morning", "morn-ing"},
};

int lower(int c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

bool sameWord(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (lower(static_cast<unsigned char>(*a)) != lower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

bool allZ(const char* word)
{
    for (; *word; ++word)
        if (*word != 'z')
            return false;
    return true;
}

} // namespace

extern "C" int WINAPI HyphenGetVersion(int* major, int* minor, int* build)
{
    *major = STUB_MAJOR;
    *minor = STUB_MINOR;
    *build = 0;
    return 0;
}

extern "C" int WINAPI HyphenOpen()
{
    if (open)
        return 2;
    open = 1;
    return 0;
}

extern "C" int WINAPI HyphenClose()
{
    if (!open)
        return 1;
    open = 0;
    return 0;
}

extern "C" int WINAPI HyphenateWord(const char* word, char* out, int outSize)
{
    if (!open)
        return 1;
    const int length = static_cast<int>(std::strlen(word));
    if (outSize < length + 1)
        return 4;
    if (length < 2 || std::strchr(word, '-'))
        return 6;
    char result[160] = "";
    for (const Entry& entry : kEntries)
        if (sameWord(word, entry.word))
        {
            result[0] = word[0];
            std::strcpy(result + 1, entry.hyphenated + 1);
        }
    // A run of z breaks after its first letter: shows where long words are cut.
    if (!*result && allZ(word) && length < 150)
    {
        result[0] = 'z';
        result[1] = '-';
        std::strcpy(result + 2, word + 1);
    }
    if (*result && static_cast<int>(std::strlen(result)) < outSize)
    {
        std::strcpy(out, result);
        return 5;
    }
    std::memmove(out, word, length + 1);
    return 6;
}
