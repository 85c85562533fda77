#include "src32/wnx/qsl/core/QslSplitter.h"

#include <cstring>
#include <string>

#include "src32/wnx/qsl/core/QslError.h"

namespace qsl {

namespace {

// What a character is to the scan; every other character is kept as it is.
enum CharClass : unsigned char
{
    Plain = 0,
    Quote,
    Open,
    Close,
    Semicolon,
    Space
};

struct CharClasses
{
    CharClass of[256];
    CharClasses() : of()
    {
        of[static_cast<unsigned char>('"')] = Quote;
        of[static_cast<unsigned char>('(')] = Open;
        of[static_cast<unsigned char>(')')] = Close;
        of[static_cast<unsigned char>(';')] = Semicolon;
        for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'})
            of[static_cast<unsigned char>(c)] = Space;
    }
};

const CharClasses kClasses;

} // namespace

int SplitQslExpr(char* copy, char* vector[kQslMaxPieces])
{
    // The text as written, for the detail of an error: the scan cuts it.
    const std::string original(copy);
    return SplitQslExpr(copy, vector, original.c_str());
}

int SplitQslExpr(char* copy, char* vector[kQslMaxPieces], const char* original)
{
    // One pass cuts the separators and notes where each piece starts: at a
    // character kept right after one cut (or at the first).
    int depth = 0;
    bool inString = false;
    bool afterCut = true;
    int count = 0;
    for (char* c = copy; *c; ++c)
    {
        const CharClass kind = kClasses.of[static_cast<unsigned char>(*c)];
        bool cut = false;
        if (kind == Quote)
            inString = !inString;
        else if (inString || kind == Plain)
            ;
        else if (kind == Open)
            cut = ++depth == 1;
        else if (kind == Close)
            cut = depth-- == 1;
        else if (kind == Semicolon)
        {
            // A semicolon ends the text, together with the character after it.
            *c = '\0';
            if (c[1])
                c[1] = '\0';
            break;
        }
        else
            cut = depth <= 1;
        if (cut)
        {
            *c = '\0';
            afterCut = true;
        }
        else if (afterCut)
        {
            afterCut = false;
            if (count < kQslMaxPieces)
                vector[count] = c;
            ++count;
        }
    }
    if (inString)
        ThrowQslError(QslErrClosingQuote, original);
    if (depth != 0)
        ThrowQslError(QslErrParentheses, original);
    if (count > kQslMaxPieces)
        ThrowQslError(QslErrTooComplex, original);
    return count;
}

} // namespace qsl
