/*
 * Splits a key line by matching its leading word against a table, then reading as many bracketed
 * fields as that word's row asks for.
 */
#include "seqeng/model/instruments/InsKeyLine.h"

#include <cstring>

#include "seqeng/model/instruments/InstrText.h"

namespace
{
struct KeyWord
{
    const char* word;
    InsKeyLine::Key key;
    int fields; // bracketed fields before the equals sign; 0 for "word=value"
};

const KeyWord kKeyWords[] = {
    {"Patch", InsKeyLine::Patch, 1},
    {"Key", InsKeyLine::KeyNames, 2},
    {"Drum", InsKeyLine::Drum, 2},
    {"BankSelMethod", InsKeyLine::BankSelMethod, 0},
    {"UsesNotesAsControllers", InsKeyLine::UsesNotesAsControllers, 0},
    {"Control", InsKeyLine::Control, 0},
    {"RPN", InsKeyLine::Rpn, 0},
    {"NRPN", InsKeyLine::Nrpn, 0},
};

// Reads one field and moves past it and its separator.
int readField(const char** p)
{
    const int value = **p == '*' ? -1 : InstrText::ReadDecimal(*p);
    *p += std::strcspn(*p, ",=]");
    // The scan also stops at the end of the text, so the truncated "Key[5" leaves the pointer on
    // the terminator, where Parse finds no equals sign and fails.
    if (**p)
        ++*p;
    return value;
}
} // namespace

bool InsKeyLine::Parse(const char* line, InsKeyLine* parsed)
{
    const char* p = line;
    while (InstrText::IsWhiteSpace(*p))
        ++p;
    const size_t wordLength = std::strcspn(p, "[=");
    const char separator = p[wordLength];
    if (!separator)
        return false;

    for (const KeyWord& word : kKeyWords)
    {
        if (!InstrText::IsWordIgnoringAsciiCase(p, wordLength, word.word))
            continue;
        // A known word with the wrong separator, such as "Patch=x", fails at once.
        if ((word.fields > 0) != (separator == '['))
            return false;
        const char* q = p + wordLength + 1;
        // Fields the word lacks stay -1: "Patch[5]=Piano" gives bank 5, patch -1 and value
        // "Piano".
        int fields[2] = {-1, -1};
        for (int i = 0; i < word.fields; ++i)
            fields[i] = readField(&q);
        if (word.fields > 0)
        {
            // The character after the last field must be the equals sign.
            if (*q != '=')
                return false;
            ++q;
        }
        // Stored only after the last check, so a rejected line leaves parsed unchanged.
        parsed->key = word.key;
        parsed->bank = fields[0];
        parsed->patch = fields[1];
        parsed->value = q;
        return true;
    }
    return false;
}
