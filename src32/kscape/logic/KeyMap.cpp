#include "src32/kscape/logic/KeyMap.h"

#include <cstdio>

#include "src32/kscape/logic/DecimalDigits.h"

namespace kscape {

namespace {

// Reads one number: blanks, then decimal digits (none give 0). False when
// the character after the digits is neither a blank nor the end.
bool ReadNumber(const char*& p, int& number)
{
    while (*p == ' ')
        ++p;
    number = ReadDecimalDigits(p);
    return *p == ' ' || *p == '\0';
}

bool OnlyBlanksLeft(const char* p)
{
    while (*p == ' ')
        ++p;
    return *p == '\0';
}

} // namespace

void KeyMapList::ParseKeyList(KeyKind kind, const char* text)
{
    if (!text)
        return;
    const int numbers = kind == kFixedKey ? 2 : 1;
    int position = 0;
    const char* p = text;
    while (!OnlyBlanksLeft(p)) {
        int read[2] = {0, 0};
        for (int i = 0; i < numbers; ++i) {
            if (!ReadNumber(p, read[i]))
                return;
        }
        CKeyMapEntry entry;
        entry.kind = kind;
        entry.key = read[0];
        if (kind == kSpecialKey) {
            if (position == kWheelDownFunction)
                m_wheelDownKey = entry.key;
            else if (position == kWheelUpFunction)
                m_wheelUpKey = entry.key;
        }
        entry.value = kind == kFixedKey ? read[1] : position++;
        entry.repeats = kind == kSpecialKey ? 1 : 0;
        // A key already held when the list is read counts as pressed; with
        // no keyboard yet only a fixed key knows its note.
        if (m_probe && m_probe(entry.key)) {
            entry.pressed = 1;
            if (kind == kFixedKey)
                entry.note = entry.value;
        }
        m_entries.push_back(entry);
    }
}

std::string KeyMapList::FormatKeyList(KeyKind kind) const
{
    std::string text;
    char number[32];
    for (const CKeyMapEntry& entry : m_entries) {
        if (entry.kind != kind)
            continue;
        if (kind == kFixedKey)
            std::snprintf(number, sizeof number, "%d %d ", entry.key, entry.value);
        else
            std::snprintf(number, sizeof number, "%d ", entry.key);
        text += number;
    }
    return text;
}

CKeyMapEntry* KeyMapList::Find(int virtualKey)
{
    for (CKeyMapEntry& entry : m_entries) {
        if (entry.key == virtualKey)
            return &entry;
    }
    return nullptr;
}

} // namespace kscape
