// The characters that may be typed into a field of each value kind.
#include <cctype>
#include <cstring>
#include "src32/wnx/shell/values/ValueFlags.h"
#include "src32/wnx/shell/values/ValueKinds.h"

// Letters are compared in lower case, so the lists below need only small letters. A kind without a
// list accepts digits only.
bool IsCharAllowed(int character, int kind)
{
    kind = RedirectValueKind(kind);
    // The character functions below are defined only for unsigned char values and EOF, so other
    // codes are settled first. Excluding 0 also matters for strchr, which would find the
    // terminator of the list.
    if (character <= 0 || character > 255)
        return kind == Text || kind == MultiLineText;
    const char c = static_cast<char>(std::tolower(character));
    switch (kind)
    {
    case Text:
    case MultiLineText:
    case CoarseInteger:
    case Unsigned16:
    case Sixtyfourths:
    case Duration16:
    case Bank:
        return true;
    case SysxBytes:
        return std::isxdigit(character) || std::isspace(character);
    default:
        break;
    }
    if (c >= '0' && c <= '9')
        return true;
    const char* extra = "";
    switch (kind)
    {
    case Integer:
    case LongInteger:
    case Semitones: extra = "-+"; break;
    case MbtTime:
    case SmpteTime: extra = ": |."; break;
    case TickOffset: extra = ": |.-+"; break;
    case Hex16: extra = "abcdef"; break;
    case Hundredths: extra = "-+."; break;
    case Pitch: extra = "abcdefgx #?\""; break;
    default: break;
    }
    return std::strchr(extra, c) != nullptr;
}
