#include "util/strings/ResourceStrings.h"

#include "util/strings/ResStringCache.h"

const char* LoadStringPtr(HINSTANCE module, int id)
{
    return CResStringCache::Instance().Get(module, id);
}

BOOL LoadStringList(HINSTANCE module, int id, char* buffer, int size)
{
    // A size of 0 would make LoadString hand back a pointer instead of text.
    if (!buffer || size <= 0)
        return 0;
    const int length = ::LoadStringA(module, static_cast<UINT>(id), buffer, size);
    if (length <= 0 || length >= size)
        return 0;

    int items = 0;
    for (int i = 0; i < length; ++i) {
        if (buffer[i] == '^') {
            buffer[i] = '\0';
            ++items;
        }
    }
    if (buffer[length - 1] != '\0') {
        // The last item ends at the string's own terminator; one more NUL
        // ends the list.
        if (length + 1 >= size)
            return 0;
        buffer[length + 1] = '\0';
        ++items;
    }
    return items % 2 == 0 ? 1 : 0;
}
