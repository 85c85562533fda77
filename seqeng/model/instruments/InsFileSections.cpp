/*
 * Looks up section names, list sets and list sizes in one constant table indexed by Section, a
 * value the three accessors range-check first.
 */
#include "seqeng/model/instruments/InsFileSections.h"

#include "seqeng/model/instruments/InstrText.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"

namespace InsFileSections
{
namespace
{
struct SectionInfo
{
    const char* name;
    CNameListSet* (*set)();
    int maxNames;
};

// Rows must keep the order of the Section enum, because SectionOfHeader casts the row number to a
// Section and the accessors index by it.
const SectionInfo kSections[Count] = {
    {"Patch Names", SeqGetThePatchNames, 128},     {"Note Names", SeqGetTheNoteNames, 128},
    {"Controller Names", SeqGetTheCtrlNames, 128}, {"RPN Names", SeqGetTheRpnNames, 16384},
    {"NRPN Names", SeqGetTheNrpnNames, 16384},     {"Instrument Definitions", nullptr, 0},
};
} // namespace

Section SectionOfHeader(const char* line)
{
    if (!IsHeader(line))
        return NotASection;
    for (int i = 0; i < Count; ++i)
        if (InstrText::IsSameIgnoringAsciiCase(line + 1, kSections[i].name))
            return static_cast<Section>(i);
    return NotASection;
}

const char* NameOf(Section section)
{
    return section >= 0 && section < Count ? kSections[section].name : "";
}

CNameListSet* SetOf(Section section)
{
    // Instruments has no set function, so it yields null, as does NotASection (-1).
    return section >= 0 && section < Count && kSections[section].set ? kSections[section].set() : nullptr;
}

int MaxNamesOf(Section section)
{
    return section >= 0 && section < Count ? kSections[section].maxNames : 0;
}
} // namespace InsFileSections
