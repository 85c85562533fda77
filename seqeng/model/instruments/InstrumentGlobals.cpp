/*
 * Creates and holds the engine's name-list sets, the generated lists in them, the instrument set
 * and the default instrument. Opening builds what does not exist yet, resets the default name
 * lists and then makes the default instrument from them. Closing deletes only the default
 * instrument and the instrument set; the name-list sets and generated lists stay for the next
 * open. The getters return null until the first open.
 */
#include "seqeng/model/instruments/InstrumentGlobals.h"

#include "seqeng/model/instruments/DiatonicNoteNames.h"
#include "seqeng/model/instruments/GeneratedNameLists.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/InstrumentSet.h"
#include "seqeng/model/instruments/NameListSet.h"

#include <new>

namespace
{
CNameListSet* s_pPatchNames = nullptr;
CNameListSet* s_pNoteNames = nullptr;
CNameListSet* s_pCtrlNames = nullptr;
CNameListSet* s_pRpnNames = nullptr;
CNameListSet* s_pNrpnNames = nullptr;

CDiatonicNoteNames* s_pDiatonic = nullptr;
CNumericNames0to127* s_p0to127 = nullptr;
CNumericNames1to128* s_p1to128 = nullptr;
CNumericNames0to16383* s_p0to16383 = nullptr;

bool s_bNameListsMade = false;

CInstrumentSet* s_pInstruments = nullptr;
CInstrument* s_pDefaultInstrument = nullptr;

// The sets and generated lists of the first open. Each set is filled once,
// so a list that failed to be made leaves its sets without it.
void makeNameListSets()
{
    if (s_bNameListsMade)
        return;
    s_bNameListsMade = true;
    s_pPatchNames = new (std::nothrow) CNameListSet;
    s_pNoteNames = new (std::nothrow) CNameListSet;
    s_pCtrlNames = new (std::nothrow) CNameListSet;
    s_pRpnNames = new (std::nothrow) CNameListSet;
    s_pNrpnNames = new (std::nothrow) CNameListSet;
    s_pDiatonic = new CDiatonicNoteNames;
    s_p0to127 = new CNumericNames0to127;
    s_p1to128 = new CNumericNames1to128;
    s_p0to16383 = new CNumericNames0to16383;

    struct Entry
    {
        CNameListSet* set;
        CNameList* list;
    };
    // One list object may sit in several sets: s_p0to127 goes into three and s_p0to16383 into two.
    // An entry whose set or list is null is passed over.
    const Entry entries[] = {{s_pPatchNames, s_p0to127},  {s_pPatchNames, s_p1to128}, {s_pNoteNames, s_pDiatonic},
                             {s_pNoteNames, s_p0to127},   {s_pCtrlNames, s_p0to127},  {s_pRpnNames, s_p0to16383},
                             {s_pNrpnNames, s_p0to16383}};
    for (const Entry& entry : entries)
        if (entry.set && entry.list)
            entry.set->Add(entry.list);
}
} // namespace

CNameListSet* SeqGetThePatchNames()
{
    return s_pPatchNames;
}

CNameListSet* SeqGetTheNoteNames()
{
    return s_pNoteNames;
}

CNameListSet* SeqGetTheCtrlNames()
{
    return s_pCtrlNames;
}

CNameListSet* SeqGetTheRpnNames()
{
    return s_pRpnNames;
}

CNameListSet* SeqGetTheNrpnNames()
{
    return s_pNrpnNames;
}

CInstrumentSet* SeqGetTheInstruments()
{
    return s_pInstruments;
}

CInstrument* SeqGetTheDefaultInstrument()
{
    return s_pDefaultInstrument;
}

int InstrumentsOnSeqOpen()
{
    makeNameListSets();
    // Runs on every open, so defaults changed since the last one are put back. It must come before
    // the default instrument is made, whose constructor copies the controller, RPN and NRPN
    // defaults.
    CInstrument::SetDefaultPatchNames(s_p0to127);
    CInstrument::SetDefaultNoteNames(s_pDiatonic);
    CInstrument::SetDefaultCtrlNames(s_p0to127);
    CInstrument::SetDefaultRpnNames(s_p0to16383);
    CInstrument::SetDefaultNrpnNames(s_p0to16383);

    if (!s_pInstruments)
        s_pInstruments = new (std::nothrow) CInstrumentSet;
    // Without a set the default instrument is not made either and the result is 0; a later call
    // tries again for whatever is missing.
    if (s_pInstruments && !s_pDefaultInstrument)
    {
        s_pDefaultInstrument = new CInstrument("<default>");
        if (s_pDefaultInstrument)
            s_pInstruments->Add(s_pDefaultInstrument);
    }
    return s_pInstruments && s_pDefaultInstrument;
}

void InstrumentsOnSeqClose()
{
    // The default instrument leaves the set through its destructor while
    // the set still exists.
    CInstrument* defaultInstrument = s_pDefaultInstrument;
    // Cleared before the delete, so SeqGetTheDefaultInstrument already returns null while the
    // destructor runs.
    s_pDefaultInstrument = nullptr;
    delete defaultInstrument;
    delete s_pInstruments;
    // Null makes the next open build a new set, and lets an instrument destroyed later skip its
    // call to the set.
    s_pInstruments = nullptr;
}
