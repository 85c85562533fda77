// The sections of an instrument definition file: a header line is a full
// stop followed by the section name, compared without regard to ASCII case.
// Shared by the reader and the writer of the file.
#pragma once

class CNameListSet;

namespace InsFileSections
{
enum Section
{
    NotASection = -1,
    PatchNames = 0,
    NoteNames,
    CtrlNames,
    RpnNames,
    NrpnNames,
    Instruments,
    Count
};

// Is line a header (of any section, known or not)?
inline bool IsHeader(const char* line)
{
    return line[0] == '.';
}
// The known section a header line names, else NotASection.
Section SectionOfHeader(const char* line);
const char* NameOf(Section section);
// The engine's set of a name-list section, and the maximum of the lists
// the reader makes for it.
CNameListSet* SetOf(Section section);
int MaxNamesOf(Section section);
} // namespace InsFileSections
