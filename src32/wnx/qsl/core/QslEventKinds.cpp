/*
 * Translates between event types and script kinds by walking one table, in which no kind and no
 * type appears twice, so a listed value survives the round trip.
 */
#include "src32/wnx/qsl/core/QslEventKinds.h"

namespace qsl {

namespace {

struct KindRow
{
    int kind;
    const char* name;
    int type;
};

// Waves and MCI commands swap places between the two numberings; the
// channel kinds keep their status nibble.
const KindRow kKinds[] = {
    {0, "SYSX", 0xF0},        {1, "TEXT", 1},          {2, "LYRIC", 2},          {3, "WAVE", 4},
    {4, "MCI", 3},            {5, "EXPRESSION", 5},    {6, "HAIRPIN", 6},        {7, "CHORD", 7},
    {8, "SYSXDATA", 8},       {9, "RPN", 0x60},        {10, "NRPN", 0x70},       {144, "NOTE", 0x90},
    {160, "KEYAFT", 0xA0},    {176, "CONTROL", 0xB0},  {192, "PATCH", 0xC0},     {208, "CHANAFT", 0xD0},
    {224, "WHEEL", 0xE0},
};

} // namespace

// Type 4 (WAVE) becomes kind 3 and type 0x60 becomes 9, while an unlisted type such as 9 also
// comes back as 9.
int EventTypeToQslKind(int type)
{
    for (const KindRow& row : kKinds)
        if (row.type == type)
            return row.kind;
    return type;
}

// The result does not tell whether the kind was listed; IsQslEventKind does.
int QslKindToEventType(int kind)
{
    for (const KindRow& row : kKinds)
        if (row.kind == kind)
            return row.type;
    return kind;
}

bool IsQslEventKind(int kind)
{
    for (const KindRow& row : kKinds)
        if (row.kind == kind)
            return true;
    return false;
}

const char* QslEventKindName(int kind)
{
    for (const KindRow& row : kKinds)
        if (row.kind == kind)
            return row.name;
    return "Unknown!";
}

} // namespace qsl
