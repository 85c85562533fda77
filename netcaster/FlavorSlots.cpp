#include "netcaster/FlavorSlots.h"
#include <string_view>

namespace netcast {

namespace {

bool Holds(std::string_view text, std::string_view word)
{
    return text.find(word) != std::string_view::npos;
}

// "Mono" somewhere after the first `word` of `text`; the word must be there.
bool MonoFollows(std::string_view text, std::string_view word)
{
    return Holds(text.substr(text.find(word) + word.size()), "Mono");
}

} // namespace

int SlotOfFlavorName(const char* name)
{
    if (!name)
        return kNoSlot;
    std::string_view text(name);
    if (text.substr(0, 6) == "2.0 - " || text.substr(0, 6) == "3.0 - ")
        text.remove_prefix(6);
    if (Holds(text, "14.4"))
        return 0;

    // The ISDN tests below look at the whole name, or only at what follows
    // "28.8 ... Mono" when that had none of the response words.
    std::string_view rest = text;
    const size_t at288 = text.find("28.8");
    if (at288 != std::string_view::npos) {
        const std::string_view after = text.substr(at288 + 4);
        if (after.empty())
            return 1;
        const size_t atMono = after.find("Mono");
        if (atMono == std::string_view::npos)
            return 5;
        const std::string_view afterMono = after.substr(atMono + 4);
        if (Holds(afterMono, "narrow") || Holds(afterMono, "Voice"))
            return 2;
        if (Holds(afterMono, "medium") || Holds(afterMono, "Pop"))
            return 3;
        if (Holds(afterMono, "full") || Holds(afterMono, "Instrumental"))
            return 4;
        rest = afterMono;
    }
    // "Dual ISDN" first, so that a dual-ISDN flavor never takes an ISDN slot.
    if (Holds(rest, "Dual ISDN"))
        return MonoFollows(rest, "Dual ISDN") ? 8 : 9;
    if (Holds(rest, "ISDN"))
        return MonoFollows(rest, "ISDN") ? 6 : 7;
    return kNoSlot;
}

void SlotTable::Assign(const char* name, uint16_t flavorIndex)
{
    const int slot = SlotOfFlavorName(name);
    if (slot != kNoSlot)
        m_entries[slot] = flavorIndex;
}

uint32_t SlotTable::At(int32_t slot) const
{
    return slot >= 0 && slot < kSlotCount ? m_entries[slot] : kEmpty;
}

} // namespace netcast
