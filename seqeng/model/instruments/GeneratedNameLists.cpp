#include "seqeng/model/instruments/GeneratedNameLists.h"

#include "seqeng/model/instruments/InstrText.h"

namespace
{
// A numeric list finds a name by reading it as a number: a word that is no
// number reads as 0.
int findNumber(const char* name, int first, int last, int offset, int* index)
{
    const int n = InstrText::ReadDecimal(name);
    if (n < first || n > last)
        return 0;
    *index = n - offset;
    return 1;
}
} // namespace

CGeneratedNameList::CGeneratedNameList(const char* title) : CNameList(title, nullptr) {}

CNumericNames0to127::CNumericNames0to127() : CGeneratedNameList("0..127") {}

int CNumericNames0to127::Find(const char* name, int* index) const
{
    return findNumber(name, 0, 127, 0, index);
}

const char* CNumericNames0to127::getRaw(int index) const
{
    static char s_szText[12];
    return formatIndex(index, s_szText);
}

CNumericNames1to128::CNumericNames1to128() : CGeneratedNameList("1..128") {}

int CNumericNames1to128::Find(const char* name, int* index) const
{
    return findNumber(name, 1, 128, 1, index);
}

const char* CNumericNames1to128::getRaw(int index) const
{
    static char s_szText[12];
    // Wraps instead of overflowing for the largest index.
    return formatIndex(static_cast<int>(static_cast<unsigned>(index) + 1u), s_szText);
}

CNumericNames0to16383::CNumericNames0to16383() : CGeneratedNameList("0..16383") {}

int CNumericNames0to16383::Find(const char* name, int* index) const
{
    return findNumber(name, 0, 16383, 0, index);
}

const char* CNumericNames0to16383::getRaw(int index) const
{
    static char s_szText[12];
    return formatIndex(index, s_szText);
}
