/*
 * Trims a typed name in the caller's buffer and tells whether it can be a file name; the trimming
 * stays even when the answer is 0.
 */
#include "src32/wnx/shell/layouts/LayoutNames.h"

#include <cctype>
#include <cstring>

int IsValidLayoutName(char* name)
{
    if (!name || !*name)
        return 0;
    size_t length = std::strlen(name);
    while (length > 0 && std::isspace(static_cast<unsigned char>(name[length - 1])))
        name[--length] = '\0';
    size_t lead = 0;
    while (lead < length && std::isspace(static_cast<unsigned char>(name[lead])))
        ++lead;
    // The terminator moves too: "  ab" moves 3 bytes.
    std::memmove(name, name + lead, length - lead + 1);
    if (!*name)
        return 0;
    return std::strpbrk(name, "\"*+,./:;<=>?[\\]|") ? 0 : 1;
}
