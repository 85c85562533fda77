// Writing instrument definition files: all lists and instruments, or one
// instrument with the lists it uses. A file whose writing failed is deleted.
#include "seqeng/model/instruments/InsFile.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "seqeng/model/instruments/InsFileSections.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/InstrumentSet.h"
#include "seqeng/model/instruments/NameList.h"
#include "seqeng/model/instruments/NameListSet.h"
#include "seqeng/model/instruments/TextFileWriter.h"
#include "util/files/BufDiskFile.h"

using InsFileSections::Section;

namespace
{
void writeSectionStart(CTextFileWriter& out, Section section)
{
    out.Write("\n; ----------------------------------------------------------------------\n\n");
    out.Write(".");
    out.Write(InsFileSections::NameOf(section));
    out.Write("\n\n");
}

// Read-only lists write nothing: every engine makes them itself.
void writeList(CTextFileWriter& out, const CNameList* list)
{
    if (list->IsReadOnly())
        return;
    out.Write("\n[");
    out.Write(list->GetTitle());
    out.Write("]\n");
    if (const CNameList* base = list->GetBasedOn())
    {
        out.Write("BasedOn=");
        out.Write(base->GetTitle());
        out.Write("\n");
    }
    const int count = list->GetMaxNames();
    for (int i = 0; i < count && !out.HasFailed(); ++i)
    {
        if (!list->IsNameDefined(i))
            continue;
        out.WriteInt(i);
        out.Write("=");
        out.Write(list->Get(i));
        out.Write("\n");
    }
}

// A bank or patch: an asterisk for any, else a signed 16-bit number.
void writeField(CTextFileWriter& out, int value)
{
    if (value == CInstrument::Any)
        out.Write("*");
    else
        out.WriteInt(value);
}

// "key=title" when the instrument's list is not the default of its kind.
void writeListKey(CTextFileWriter& out, const char* key, const CNameList* list, const CNameList* defaultList)
{
    if (!list || list == defaultList)
        return;
    out.Write(key);
    out.Write("=");
    out.Write(list->GetTitle());
    out.Write("\n");
}

void writeEntries(CTextFileWriter& out, const char* key, const CLongToNameListPtrDict& dict, bool bothFields)
{
    for (int i = 0; i < dict.GetCount() && !out.HasFailed(); ++i)
    {
        long entry;
        CNameList* list;
        dict.GetAt(i, &entry, &list);
        if (!list)
            continue;
        out.Write(key);
        out.Write("[");
        writeField(out, CInstrument::BankOfKey(entry));
        if (bothFields)
        {
            out.Write(",");
            writeField(out, CInstrument::PatchOfKey(entry));
        }
        out.Write("]=");
        out.Write(list->GetTitle());
        out.Write("\n");
    }
}

// Whether a drum lookup for the key's own bank and patch would find a set
// flag if the key were missing. A cleared flag that masks such a wider one
// must be written, or reading the file back would make that patch a drum
// patch.
bool isMaskingWiderDrumFlag(const CLongToBoolDict& drums, long key)
{
    const int bank = CInstrument::BankOfKey(key);
    const int patch = CInstrument::PatchOfKey(key);
    // (any bank, any patch) is the last resort, and (any bank, patch) is
    // never looked up.
    if (bank == CInstrument::Any)
        return false;
    int flag;
    if (patch != CInstrument::Any && drums.Lookup(CInstrument::NoteKey(bank, CInstrument::Any), &flag))
        return flag != 0;
    return drums.Lookup(CInstrument::NoteKey(CInstrument::Any, CInstrument::Any), &flag) && flag != 0;
}

// The default instrument writes nothing: no file defines it.
void writeInstrument(CTextFileWriter& out, const CInstrument* instrument)
{
    if (instrument == SeqGetTheDefaultInstrument())
        return;
    out.Write("\n[");
    out.Write(instrument->GetName());
    out.Write("]\n");
    if (instrument->GetBankSelectMethod() != CInstrument::BankSelNormal)
    {
        out.Write("BankSelMethod=");
        out.WriteInt(instrument->GetBankSelectMethod());
        out.Write("\n");
    }
    if (instrument->GetUsesNotesLikeControllers())
        out.Write("UsesNotesAsControllers=1\n");
    writeListKey(out, "Control", instrument->GetControllerNameList(), CInstrument::GetDefaultCtrlNames());
    writeListKey(out, "RPN", instrument->GetRpnNameList(), CInstrument::GetDefaultRpnNames());
    writeListKey(out, "NRPN", instrument->GetNrpnNameList(), CInstrument::GetDefaultNrpnNames());
    writeEntries(out, "Patch", *instrument->GetPatchNameDict(), false);
    writeEntries(out, "Key", *instrument->GetNoteNameDict(), true);
    const CLongToBoolDict& drums = *instrument->GetIsDrumDict();
    for (int i = 0; i < drums.GetCount() && !out.HasFailed(); ++i)
    {
        long entry;
        int isDrum;
        drums.GetAt(i, &entry, &isDrum);
        if (!isDrum && !isMaskingWiderDrumFlag(drums, entry))
            continue;
        out.Write("Drum[");
        writeField(out, CInstrument::BankOfKey(entry));
        out.Write(",");
        writeField(out, CInstrument::PatchOfKey(entry));
        out.Write(isDrum ? "]=1\n" : "]=0\n");
    }
}

// Closes the file; a file that failed to be written is deleted. 1 when it
// was written whole.
int finish(CBufDiskFile& file, const CTextFileWriter& out, const char* path)
{
    const BOOL closed = file.Close();
    if (out.HasFailed() || !closed)
    {
        DeleteFileA(path);
        return 0;
    }
    return 1;
}

// The distinct lists of the entries, the default left out.
void gatherLists(const CLongToNameListPtrDict& dict, const CNameList* defaultList, CNameListPtrArray& lists)
{
    for (int i = 0; i < dict.GetCount(); ++i)
    {
        CNameList* list = dict.GetAt(i);
        int at = 0;
        if (list && list != defaultList && !lists.Find(list, &at))
            lists.InsertAt(-1, list);
    }
}

void writeListSection(CTextFileWriter& out, Section section, const CNameListPtrArray& lists)
{
    writeSectionStart(out, section);
    for (int i = 0; i < lists.GetCount() && !out.HasFailed(); ++i)
        writeList(out, lists.GetAt(i));
}

void writeSingleList(CTextFileWriter& out, Section section, CNameList* list, const CNameList* defaultList)
{
    if (!list || list == defaultList)
        return;
    CNameListPtrArray lists;
    lists.InsertAt(-1, list);
    writeListSection(out, section, lists);
}
} // namespace

int SeqWriteInstrumentFile(const char* path)
{
    CBufDiskFile file;
    if (!file.Open(path, CFile::OpenCreate))
        return 0;
    CTextFileWriter out(file);
    for (int s = InsFileSections::PatchNames; s <= InsFileSections::NrpnNames && !out.HasFailed(); ++s)
    {
        const Section section = static_cast<Section>(s);
        writeSectionStart(out, section);
        const CNameListSet* set = InsFileSections::SetOf(section);
        for (int i = 0; set && i < set->GetCount() && !out.HasFailed(); ++i)
            if (!set->GetAt(i)->GetIsDynamic())
                writeList(out, set->GetAt(i));
    }
    if (!out.HasFailed())
        writeSectionStart(out, InsFileSections::Instruments);
    const CInstrumentSet* instruments = SeqGetTheInstruments();
    for (int i = 0; instruments && i < instruments->GetCount() && !out.HasFailed(); ++i)
        if (!instruments->GetAt(i)->GetIsDynamic())
            writeInstrument(out, instruments->GetAt(i));
    return finish(file, out, path);
}

int SeqExportInstrument(const char* path, const char* name)
{
    const CInstrumentSet* instruments = SeqGetTheInstruments();
    CInstrument* instrument;
    if (!instruments || !instruments->Find(name, &instrument))
        return 0;
    CBufDiskFile file;
    if (!file.Open(path, CFile::OpenCreate))
        return 0;
    CTextFileWriter out(file);

    // Lists the exported lists are based on are not written with them.
    CNameListPtrArray patchLists;
    gatherLists(*instrument->GetPatchNameDict(), CInstrument::GetDefaultPatchNames(), patchLists);
    writeListSection(out, InsFileSections::PatchNames, patchLists);
    CNameListPtrArray noteLists;
    gatherLists(*instrument->GetNoteNameDict(), CInstrument::GetDefaultNoteNames(), noteLists);
    writeListSection(out, InsFileSections::NoteNames, noteLists);
    writeSingleList(out, InsFileSections::CtrlNames, instrument->GetControllerNameList(),
                    CInstrument::GetDefaultCtrlNames());
    writeSingleList(out, InsFileSections::RpnNames, instrument->GetRpnNameList(), CInstrument::GetDefaultRpnNames());
    writeSingleList(out, InsFileSections::NrpnNames, instrument->GetNrpnNameList(),
                    CInstrument::GetDefaultNrpnNames());

    writeSectionStart(out, InsFileSections::Instruments);
    writeInstrument(out, instrument);
    return finish(file, out, path);
}
