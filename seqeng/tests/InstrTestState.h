// The engine's share of instruments as the instrument tests and the
// instrument files' fuzz target look at it: the lists of each kind, the
// generated lists, instruments by name, the state as text, and the removal
// of everything added since the first open with the close.
#pragma once

#include <string>
#include <vector>

#include "seqeng/model/instruments/DiatonicNoteNames.h"
#include "seqeng/model/instruments/GeneratedNameLists.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/InstrumentSet.h"
#include "seqeng/model/instruments/NameListSet.h"
#include "seqeng/model/instruments/RealNameList.h"
#include "seqeng/model/instruments/TheInstrMap.h"

namespace InstrTest
{
inline CNameListSet* SetOfKind(int kind)
{
    CNameListSet* sets[] = {SeqGetThePatchNames(), SeqGetTheNoteNames(), SeqGetTheCtrlNames(), SeqGetTheRpnNames(),
                            SeqGetTheNrpnNames()};
    return sets[kind];
}

inline CNameList* ListIn(CNameListSet* set, const char* title)
{
    CNameList* list = nullptr;
    set->Find(title, &list);
    return list;
}

inline CNameList* Generated0to127()
{
    return ListIn(SeqGetThePatchNames(), "0..127");
}
inline CNameList* Generated1to128()
{
    return ListIn(SeqGetThePatchNames(), "1..128");
}
inline CNameList* GeneratedDiatonic()
{
    return ListIn(SeqGetTheNoteNames(), "Diatonic");
}
inline CNameList* Generated0to16383()
{
    return ListIn(SeqGetTheRpnNames(), "0..16383");
}

inline CInstrument* InstrumentNamed(const char* name)
{
    CInstrument* instrument = nullptr;
    SeqGetTheInstruments()->Find(name, &instrument);
    return instrument;
}

// Every editable list and every instrument but the default one is deleted
// and the defaults return to the generated lists.
inline void RemoveEverythingAdded()
{
    CInstrument::SetDefaultPatchNames(Generated0to127());
    CInstrument::SetDefaultNoteNames(GeneratedDiatonic());
    CInstrument::SetDefaultCtrlNames(Generated0to127());
    CInstrument::SetDefaultRpnNames(Generated0to16383());
    CInstrument::SetDefaultNrpnNames(Generated0to16383());
    CInstrumentSet* instruments = SeqGetTheInstruments();
    for (int i = instruments->GetCount() - 1; i >= 0; --i)
        if (instruments->GetAt(i) != SeqGetTheDefaultInstrument())
            delete instruments->GetAt(i);
    for (int kind = 0; kind < 5; ++kind)
    {
        CNameListSet* set = SetOfKind(kind);
        for (int i = set->GetCount() - 1; i >= 0; --i)
            if (!set->GetAt(i)->IsReadOnly())
                delete set->GetAt(i);
    }
}

// Undoes what a test or an input did and closes the engine's share of
// instruments as the engine's close does, leaving the lists of the first
// open for the next one.
inline void CloseInstruments()
{
    RemoveEverythingAdded();
    SeqSetIDiatonicString(nullptr);
    CTheInstrMap::OnSeqClose();
    InstrumentsOnSeqClose();
}

// Everything the engine holds about lists and instruments, as text, so
// two states compare as strings: every list of every set with its base and
// own names, every instrument with its settings and entries, and the five
// defaults.
inline std::string DescribeInstrumentState()
{
    std::string text;
    auto title = [](const CNameList* list) { return list ? std::string(list->GetTitle()) : std::string("(none)"); };
    const char* kinds[] = {"patch", "note", "ctrl", "rpn", "nrpn"};
    for (int kind = 0; kind < 5; ++kind)
    {
        CNameListSet* set = SetOfKind(kind);
        for (int i = 0; i < set->GetCount(); ++i)
        {
            const CNameList* list = set->GetAt(i);
            text += std::string(kinds[kind]) + " [" + list->GetTitle() + "] max " + std::to_string(list->GetMaxNames())
                    + " base " + title(list->GetBasedOn()) + (list->GetIsDynamic() ? " dynamic" : "") + "\n";
            int position = -1, index;
            const char* name;
            while (list->GetNextDefined(&position, &index, &name))
                text += "  " + std::to_string(index) + "=" + name + "\n";
        }
    }
    CInstrumentSet* instruments = SeqGetTheInstruments();
    for (int i = 0; i < instruments->GetCount(); ++i)
    {
        const CInstrument* in = instruments->GetAt(i);
        text += std::string("instrument [") + in->GetName() + "] method " + std::to_string(in->GetBankSelectMethod())
                + " notesAsCtrls " + std::to_string(in->GetUsesNotesLikeControllers()) + " ctrl "
                + title(in->GetControllerNameList()) + " rpn " + title(in->GetRpnNameList()) + " nrpn "
                + title(in->GetNrpnNameList()) + "\n";
        for (int k = 0; k < in->GetPatchNameDict()->GetCount(); ++k)
        {
            long key;
            CNameList* list;
            in->GetPatchNameDict()->GetAt(k, &key, &list);
            text += "  patch " + std::to_string(CInstrument::BankOfKey(key)) + " " + title(list) + "\n";
        }
        for (int k = 0; k < in->GetNoteNameDict()->GetCount(); ++k)
        {
            long key;
            CNameList* list;
            in->GetNoteNameDict()->GetAt(k, &key, &list);
            text += "  key " + std::to_string(CInstrument::BankOfKey(key)) + ","
                    + std::to_string(CInstrument::PatchOfKey(key)) + " " + title(list) + "\n";
        }
        for (int k = 0; k < in->GetIsDrumDict()->GetCount(); ++k)
        {
            long key;
            int isDrum;
            in->GetIsDrumDict()->GetAt(k, &key, &isDrum);
            text += "  drum " + std::to_string(CInstrument::BankOfKey(key)) + ","
                    + std::to_string(CInstrument::PatchOfKey(key)) + " " + std::to_string(isDrum) + "\n";
        }
    }
    text += "defaults " + title(CInstrument::GetDefaultPatchNames()) + " / " + title(CInstrument::GetDefaultNoteNames())
            + " / " + title(CInstrument::GetDefaultCtrlNames()) + " / " + title(CInstrument::GetDefaultRpnNames())
            + " / " + title(CInstrument::GetDefaultNrpnNames()) + "\n";
    return text;
}
} // namespace InstrTest
