// The shown text of each value kind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/shell/values/SysxBytesText.h"
#include "src32/wnx/shell/values/ValueFlags.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "src32/wnx/shell/values/ValueSong.h"

namespace {

// The map writes into a buffer of its own size first; the copy is then bounded by ValueTextSize.
void formatMbt(long tick, char* text)
{
    char mbt[CMeterMap::MbtTextSize];
    ValueSongMeterMap().Tick2MbtStr(tick, mbt, TRUE);
    std::snprintf(text, ValueTextSize, "%s", mbt);
}

// "%d.%02d" of hundredths; the sign belongs to the whole number, so -150
// shows as -1.50 (not -1.-50).
void formatHundredths(long value, char* text)
{
    // Widened before the sign is removed, because the lowest 32-bit value has no positive
    // counterpart in 32 bits.
    const long long v = value;
    const long long magnitude = v < 0 ? -v : v;
    std::snprintf(text, ValueTextSize, "%s%lld.%02lld", v < 0 ? "-" : "", magnitude / 100, magnitude % 100);
}

} // namespace

bool IsValueKind16(int kind)
{
    return kind == Hex16 || kind == Unsigned16 || kind == Duration16;
}

// Resolves the kind, reads the value at the width its storage has, and then writes the text for
// that kind. Only SysxBytes uses size; the others rely on the buffer the header asks for.
bool FormatValue(const void* value, int kind, char* text, int key, unsigned size)
{
    kind = RedirectValueKind(kind);
    // Character buffers, byte blocks and 16-bit values must not be read as 32 bits, since their
    // storage may be shorter.
    const int32_t v32 = IsValueKind16(kind) || kind == Text || kind == MultiLineText || kind == SysxBytes
                            ? 0
                            : *static_cast<const int32_t*>(value);
    const unsigned v16 = IsValueKind16(kind) ? *static_cast<const uint16_t*>(value) : 0;
    switch (kind)
    {
    case Text:
        // This copy has no bound, so the buffer must hold the whole text and its terminator.
        std::strcpy(text, static_cast<const char*>(value));
        return true;
    case Integer:
    case LongInteger:
    case Semitones:
    case CoarseInteger:
        std::snprintf(text, ValueTextSize, "%ld", static_cast<long>(v32));
        return true;
    case MbtTime:
        formatMbt(v32, text);
        return true;
    case SmpteTime: {
        char hmsf[CTempoMap::HmsfTextSize];
        ValueSongTempoMap().Tick2HmsfStr(v32, hmsf);
        std::snprintf(text, ValueTextSize, "%s", hmsf);
        return true;
    }
    case Pitch:
        NoteName(v32 & 0xFF, key, text, (v32 >> 8) & 0xFF);
        return true;
    case Hex16:
        std::snprintf(text, ValueTextSize, "%x", v16);
        return true;
    case Unsigned16:
        std::snprintf(text, ValueTextSize, "%u", v16);
        return true;
    case Hundredths:
        formatHundredths(v32, text);
        return true;
    case Sixtyfourths:
        // The upper two bits are the whole part and the lower six the fraction, rounded to
        // hundredths: 96 gives 1 and (3200 + 32) / 64 = 50, shown as 1.50. A fraction of 63 gives
        // 98, so it can't reach 100.
        std::snprintf(text, ValueTextSize, "%d.%02d", static_cast<int>((v32 >> 6) & 3),
                      static_cast<int>(((v32 & 0x3F) * 100 + 32) / 64));
        return true;
    case Duration16: {
        const unsigned ppq = static_cast<unsigned>(ValueSongPPQ());
        // At 120 PPQ, 250 shows as 2:010 and 90 as plain 90.
        if (v16 >= ppq)
            std::snprintf(text, ValueTextSize, "%u:%03u", v16 / ppq, v16 % ppq);
        else
            std::snprintf(text, ValueTextSize, "%u", v16);
        return true;
    }
    case TickOffset:
        // From one quarter note upwards the offset is shown as a measure position. Below that a
        // positive one carries '+', which ParseValue takes as the mark of plain ticks.
        if (v32 >= ValueSongPPQ())
            formatMbt(v32, text);
        else if (v32 > 0)
            std::snprintf(text, ValueTextSize, "+%ld", static_cast<long>(v32));
        else
            std::snprintf(text, ValueTextSize, "%ld", static_cast<long>(v32));
        return true;
    case MultiLineText: {
        const char* in = static_cast<const char*>(value);
        // One character replaces one character, so the text needs no more room than the value.
        char* out = text;
        for (; *in; ++in)
            *out++ = *in == '\n' ? static_cast<char>(LineBreakMark) : *in;
        *out = 0;
        return true;
    }
    case SysxBytes:
        FormatSysxBytes(static_cast<const unsigned char*>(value), text, size);
        return true;
    case Bank:
        // -1 is not a pair and keeps its own text; 130 splits into 1:2.
        if (v32 == -1)
            std::strcpy(text, "-1");
        else
            std::snprintf(text, ValueTextSize, "%ld:%ld", static_cast<long>(v32 / 128), static_cast<long>(v32 % 128));
        return true;
    default:
        text[0] = 0;
        return false;
    }
}
