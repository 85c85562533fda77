// Reading instrument definition files: whole files, the instrument titles of
// a file, and the import of chosen instruments with the lists they use.
#include "seqeng/model/instruments/InsFile.h"

#include <cstring>

#include "seqeng/model/instruments/InsFileSections.h"
#include "seqeng/model/instruments/InsKeyLine.h"
#include "seqeng/model/instruments/InstrText.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/InstrumentSet.h"
#include "seqeng/model/instruments/NameListSet.h"
#include "seqeng/model/instruments/RealNameList.h"
#include "seqeng/model/instruments/SeqStringSet.h"
#include "seqeng/model/instruments/TextLineReader.h"
#include "util/files/BufDiskFile.h"

using InsFileSections::Section;

namespace
{
// The title of a line "[title]...", cut in place at the first closing
// bracket; null for any other line.
char* bracketedTitle(char* line)
{
    if (line[0] != '[')
        return nullptr;
    char* close = std::strchr(line + 1, ']');
    if (!close)
        return nullptr;
    *close = '\0';
    return line + 1;
}

bool findList(Section section, const char* title, CNameList** list)
{
    CNameListSet* set = InsFileSections::SetOf(section);
    return set && set->Find(title, list);
}

void setDefaultFrom(Section section, const char* title, void (*setDefault)(CNameList*))
{
    CNameList* list;
    if (findList(section, title, &list))
        setDefault(list);
}

// Adds text once.
void include(CSeqStringSet& set, const char* text)
{
    if (!set.Contains(text))
        set.Add(text);
}

// What an import reads: the list titles of each name-list section and the
// instrument names. A reader without filters reads everything.
struct ImportFilters
{
    CSeqStringSet lists[InsFileSections::Instruments];
    const CSeqStringSet* instruments;
};

// Reads the sections of one pass over the file. Each section reader stops at
// the next header line, which the main loop then examines without reading
// another line.
class CInsFileReader
{
public:
    CInsFileReader(CTextLineReader& lines, const ImportFilters* filters)
        : m_lines(lines), m_pFilters(filters), m_bMore(false)
    {
    }

    // With setDefaults, the lists titled "General MIDI" and "Standard"
    // become defaults after their sections.
    void ReadAll(bool setDefaults)
    {
        m_bMore = m_lines.ReadLine();
        while (m_bMore)
        {
            const Section section = InsFileSections::SectionOfHeader(m_lines.GetLine());
            if (section == InsFileSections::NotASection)
            {
                m_bMore = m_lines.ReadLine();
                continue;
            }
            const bool ok = section == InsFileSections::Instruments ? readInstruments() : readNameLists(section);
            if (setDefaults)
                applyDefaults(section);
            if (!ok)
                return;
        }
    }

private:
    bool nextSectionLine()
    {
        m_bMore = m_lines.ReadLine();
        return m_bMore && !InsFileSections::IsHeader(m_lines.GetLine());
    }

    // False when a new list could not be made.
    bool readNameLists(Section section)
    {
        CNameListSet* set = InsFileSections::SetOf(section);
        const CSeqStringSet* filter = m_pFilters ? &m_pFilters->lists[section] : nullptr;
        // Bases are resolved at the end of the section, so a list may name
        // a base defined further down.
        CNameListPtrArray pendingLists;
        CSeqStringSet pendingBases;
        CNameList* current = nullptr;
        bool ok = true;
        while (nextSectionLine())
        {
            char* line = m_lines.GetLine();
            if (char* title = bracketedTitle(line))
            {
                current = nullptr;
                if (!set || (filter && !filter->Contains(title)))
                    continue;
                CNameList* list;
                if (set->Find(title, &list))
                {
                    // Refilled in place, so instruments keep referring to it.
                    // A generated list takes nothing from a file.
                    if (list->IsReadOnly())
                        continue;
                    list->Clear();
                    list->SetBasedOn(nullptr);
                    int at = 0;
                    if (pendingLists.Find(list, &at))
                    {
                        pendingLists.RemoveAt(at);
                        pendingBases.RemoveAt(at);
                    }
                    current = list;
                    continue;
                }
                list = new CRealNameList(InsFileSections::MaxNamesOf(section), title, nullptr);
                if (!list)
                {
                    ok = false;
                    break;
                }
                // A title that equals a present one only once cleaned is
                // refused by the set; its lines are skipped.
                if (!set->Add(list))
                {
                    delete list;
                    continue;
                }
                current = list;
                continue;
            }
            if (!current)
                continue;
            const char* equals = std::strchr(line, '=');
            if (!equals)
                continue;
            if (line[0] >= '0' && line[0] <= '9')
            {
                current->Set(InstrText::ReadDecimal(line), equals + 1);
            }
            else if (InstrText::HasPrefixIgnoringAsciiCase(line, "BasedOn"))
            {
                int at = 0;
                if (!pendingLists.Find(current, &at) && pendingBases.Add(equals + 1)
                    && !pendingLists.InsertAt(-1, current))
                    pendingBases.RemoveAt(pendingBases.GetCount() - 1);
            }
        }
        for (int i = 0; set && i < pendingLists.GetCount(); ++i)
        {
            CNameList* list = pendingLists.GetAt(i);
            CNameList* base;
            if (set->Find(pendingBases[i], &base) && base != list && !base->IsReadOnly())
                list->SetBasedOn(base);
        }
        return ok;
    }

    // False when a new instrument could not be made.
    bool readInstruments()
    {
        CInstrumentSet* set = SeqGetTheInstruments();
        const CSeqStringSet* filter = m_pFilters ? m_pFilters->instruments : nullptr;
        CInstrument* current = nullptr;
        while (nextSectionLine())
        {
            char* line = m_lines.GetLine();
            if (char* name = bracketedTitle(line))
            {
                current = nullptr;
                if (!set || (filter && !filter->Contains(name)))
                    continue;
                CInstrument* existing;
                if (set->Find(name, &existing))
                {
                    // The default instrument is never replaced by a file.
                    if (existing == SeqGetTheDefaultInstrument())
                        continue;
                    // Its ports and channels fall back to the default
                    // instrument until the assignment file is read again.
                    set->Remove(existing);
                    delete existing;
                }
                CInstrument* made = new CInstrument(name);
                if (!made)
                    return false;
                // A name that equals a present one only once cleaned (the
                // default instrument's among them) is refused by the set.
                if (!set->Add(made))
                {
                    delete made;
                    continue;
                }
                current = made;
                continue;
            }
            if (current)
                applyKeyLine(current, line);
        }
        return true;
    }

    static void applyKeyLine(CInstrument* instrument, const char* line)
    {
        InsKeyLine parsed;
        if (line[0] == ';' || !InsKeyLine::Parse(line, &parsed))
            return;
        CNameList* list;
        switch (parsed.key)
        {
        case InsKeyLine::Patch:
            if (findList(InsFileSections::PatchNames, parsed.value, &list))
                instrument->SetPatchNameList(parsed.bank, list);
            break;
        case InsKeyLine::KeyNames:
            if (findList(InsFileSections::NoteNames, parsed.value, &list))
                instrument->SetNoteNameList(parsed.bank, parsed.patch, list);
            break;
        case InsKeyLine::Drum:
            instrument->SetIsDrum(parsed.bank, parsed.patch,
                                  parsed.value[0] && std::strchr("1TYty", parsed.value[0]) ? 1 : 0);
            break;
        case InsKeyLine::BankSelMethod:
        {
            const int method = InstrText::ReadDecimal(parsed.value);
            if (method >= CInstrument::BankSelNormal && method <= CInstrument::BankSelPatch100)
                instrument->SetBankSelectMethod(static_cast<CInstrument::BankSelMethod>(method));
            break;
        }
        case InsKeyLine::UsesNotesAsControllers:
            instrument->SetUsesNotesLikeControllers(InstrText::ReadDecimal(parsed.value) != 0 ? 1 : 0);
            break;
        case InsKeyLine::Control:
            if (findList(InsFileSections::CtrlNames, parsed.value, &list))
                instrument->SetControllerNameList(list);
            break;
        case InsKeyLine::Rpn:
            if (findList(InsFileSections::RpnNames, parsed.value, &list))
                instrument->SetRpnNameList(list);
            break;
        case InsKeyLine::Nrpn:
            if (findList(InsFileSections::NrpnNames, parsed.value, &list))
                instrument->SetNrpnNameList(list);
            break;
        }
    }

    static void applyDefaults(Section section)
    {
        switch (section)
        {
        case InsFileSections::PatchNames:
            setDefaultFrom(section, "General MIDI", CInstrument::SetDefaultPatchNames);
            break;
        case InsFileSections::CtrlNames:
            setDefaultFrom(section, "Standard", CInstrument::SetDefaultCtrlNames);
            break;
        case InsFileSections::RpnNames:
            setDefaultFrom(section, "Standard", CInstrument::SetDefaultRpnNames);
            break;
        default:
            break;
        }
    }

    CTextLineReader& m_lines;
    const ImportFilters* m_pFilters;
    bool m_bMore; // a line was read and waits to be examined
};

// The first pass of an import: the titles of the lists that the chosen
// instruments use.
void gatherUsedLists(CTextLineReader& lines, const CSeqStringSet& titles, ImportFilters& filters)
{
    bool inInstruments = false;
    bool chosen = false;
    while (lines.ReadLine())
    {
        char* line = lines.GetLine();
        if (InsFileSections::IsHeader(line))
        {
            inInstruments = InsFileSections::SectionOfHeader(line) == InsFileSections::Instruments;
            chosen = false;
            continue;
        }
        if (!inInstruments)
            continue;
        if (const char* name = bracketedTitle(line))
        {
            chosen = titles.Contains(name) != 0;
            continue;
        }
        InsKeyLine parsed;
        if (!chosen || line[0] == ';' || !InsKeyLine::Parse(line, &parsed))
            continue;
        switch (parsed.key)
        {
        case InsKeyLine::Patch:
            include(filters.lists[InsFileSections::PatchNames], parsed.value);
            break;
        case InsKeyLine::KeyNames:
            include(filters.lists[InsFileSections::NoteNames], parsed.value);
            break;
        case InsKeyLine::Control:
            include(filters.lists[InsFileSections::CtrlNames], parsed.value);
            break;
        case InsKeyLine::Rpn:
            include(filters.lists[InsFileSections::RpnNames], parsed.value);
            break;
        case InsKeyLine::Nrpn:
            include(filters.lists[InsFileSections::NrpnNames], parsed.value);
            break;
        default:
            break;
        }
    }
}
} // namespace

int SeqReadInstrumentFile(const char* path)
{
    CBufDiskFile file;
    if (!file.Open(path, CFile::OpenRead))
        return 0;
    CTextLineReader lines(file);
    CInsFileReader(lines, nullptr).ReadAll(true);
    file.Close();
    return 1;
}

int SeqReadInstrumentTitles(const char* path, CSeqStringSet* titles)
{
    CBufDiskFile file;
    if (!file.Open(path, CFile::OpenRead))
        return 0;
    CTextLineReader lines(file);
    bool inInstruments = false;
    while (lines.ReadLine())
    {
        char* line = lines.GetLine();
        if (InsFileSections::IsHeader(line))
            inInstruments = InsFileSections::SectionOfHeader(line) == InsFileSections::Instruments;
        else if (const char* name = inInstruments ? bracketedTitle(line) : nullptr)
            titles->Add(name);
    }
    file.Close();
    return 1;
}

int SeqImportInstruments(const char* path, const CSeqStringSet& titles)
{
    CBufDiskFile file;
    if (!file.Open(path, CFile::OpenRead))
        return 0;
    ImportFilters filters;
    filters.lists[InsFileSections::PatchNames].Add("General MIDI");
    filters.lists[InsFileSections::CtrlNames].Add("Standard");
    filters.instruments = &titles;

    CTextLineReader lines(file);
    gatherUsedLists(lines, titles, filters);
    if (lines.Rewind())
        CInsFileReader(lines, &filters).ReadAll(false);
    file.Close();
    return 1;
}
