/*
 * Resolves which name list and drum flag apply to a bank and patch, going from the exact key to
 * wider ones and last to a default. These entries sit in dictionaries whose keys pack bank and
 * patch into one long. Controller, RPN and NRPN lists are plain pointers, copied from the
 * process-wide defaults at construction. The lists are only pointed to, so OnNameListDeleted has
 * to run when one goes away.
 */
#include "seqeng/model/instruments/Instrument.h"

#include <cstdint>

#include "seqeng/model/instruments/InstrText.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/InstrumentSet.h"
#include "seqeng/model/instruments/NameList.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "util/memory/UtilHeap.h"

namespace
{
CNameList* s_pDefaultPatchNames = nullptr;
CNameList* s_pDefaultNoteNames = nullptr;
CNameList* s_pDefaultCtrlNames = nullptr;
CNameList* s_pDefaultRpnNames = nullptr;
CNameList* s_pDefaultNrpnNames = nullptr;

const uint32_t kAnyHalf = 0xFFFFu;

// Copies every pair; 0 at the first pair that cannot be added.
template <class Dict>
BOOL copyPairs(const Dict& from, Dict& to)
{
    for (int i = 0; i < from.GetCount(); ++i)
    {
        long key;
        from.GetAt(i, &key, nullptr);
        if (!to.Add(key, from.GetAt(i)))
            return 0;
    }
    return 1;
}
} // namespace

CInstrument::CInstrument(const char* name)
    : m_strName(name),
      m_bDynamic(0),
      m_patchNames(16, 0),
      m_noteNames(16, 0),
      m_drums(16, 0),
      m_pCtrlNames(s_pDefaultCtrlNames),
      m_pRpnNames(s_pDefaultRpnNames),
      m_pNrpnNames(s_pDefaultNrpnNames),
      m_eBankSelMethod(BankSelNormal),
      m_bUsesNotesAsCtrls(0)
{
    InstrText::ApplyTitleRule(m_strName);
}

CInstrument::~CInstrument()
{
    // There is no set before the first open or after close. Deleting a failed copy also comes
    // through here, so both calls must accept an instrument that was never added.
    if (CInstrumentSet* instruments = SeqGetTheInstruments())
        instruments->OnInstrumentDeleted(this);
    CTheInstrMap::OnInstrumentDeleted(this);
}

void* CInstrument::operator new(size_t bytes) noexcept
{
    return UtilAlloc(bytes);
}

void CInstrument::operator delete(void* block) noexcept
{
    UtilFree(block);
}

CInstrument* CInstrument::CreateCopy(const char* name) const
{
    CInstrument* copy = new CInstrument(name);
    // The class's operator new is noexcept, so a failed allocation yields null here and the
    // constructor does not run.
    if (!copy)
        return nullptr;
    copy->m_eBankSelMethod = m_eBankSelMethod;
    copy->m_bUsesNotesAsCtrls = m_bUsesNotesAsCtrls;
    copy->m_pCtrlNames = m_pCtrlNames;
    copy->m_pRpnNames = m_pRpnNames;
    copy->m_pNrpnNames = m_pNrpnNames;
    if (!copyPairs(m_patchNames, copy->m_patchNames) || !copyPairs(m_noteNames, copy->m_noteNames)
        || !copyPairs(m_drums, copy->m_drums))
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

void CInstrument::SetName(const char* name)
{
    m_strName = name;
    InstrText::ApplyTitleRule(m_strName);
}

long CInstrument::PatchKey(int bank)
{
    // Bank 5 gives 0xFFFF0005, the same key as NoteKey(5, Any); Any gives -1. The int32_t step
    // keeps the signed value equal whether long has 32 or 64 bits.
    return static_cast<long>(static_cast<int32_t>(0xFFFF0000u | (static_cast<uint32_t>(bank) & 0xFFFFu)));
}

long CInstrument::NoteKey(int bank, int patch)
{
    // Bank 129 with patch 5 gives 5 * 65536 + 129 = 327809. Only 16 bits of each number survive,
    // so 65535 and Any make the same key.
    return static_cast<long>(
        static_cast<int32_t>(((static_cast<uint32_t>(patch) & 0xFFFFu) << 16) | (static_cast<uint32_t>(bank) & 0xFFFFu)));
}

int CInstrument::BankOfKey(long key)
{
    // The int16_t cast turns 0xFFFF back into Any; it also means a bank of 32768 or more comes
    // back negative, as 40000 does as -25536.
    return static_cast<int16_t>(static_cast<uint32_t>(key) & 0xFFFFu);
}

int CInstrument::PatchOfKey(long key)
{
    return static_cast<int16_t>((static_cast<uint32_t>(key) >> 16) & 0xFFFFu);
}

CNameList* CInstrument::GetPatchNameList(int bank) const
{
    CNameList* list;
    // A bank's own entry hides the any-bank one. The default is read at call time, so a later
    // SetDefaultPatchNames reaches instruments that already exist.
    if (m_patchNames.Lookup(PatchKey(bank), &list) || m_patchNames.Lookup(PatchKey(Any), &list))
        return list;
    return s_pDefaultPatchNames;
}

void CInstrument::SetPatchNameList(int bank, CNameList* list)
{
    setEntry(m_patchNames, PatchKey(bank), list);
}

CNameList* CInstrument::GetNoteNameList(int bank, int patch) const
{
    CNameList* list;
    if (m_noteNames.Lookup(NoteKey(bank, patch), &list) || m_noteNames.Lookup(NoteKey(bank, Any), &list)
        || m_noteNames.Lookup(NoteKey(Any, Any), &list))
        return list;
    return s_pDefaultNoteNames;
}

void CInstrument::SetNoteNameList(int bank, int patch, CNameList* list)
{
    setEntry(m_noteNames, NoteKey(bank, patch), list);
}

int CInstrument::GetIsDrum(int bank, int patch) const
{
    int isDrum;
    // A stored 0 ends the search too, so one patch can be exempted from a drum flag set for its
    // whole bank.
    if (m_drums.Lookup(NoteKey(bank, patch), &isDrum) || m_drums.Lookup(NoteKey(bank, Any), &isDrum)
        || m_drums.Lookup(NoteKey(Any, Any), &isDrum))
        return isDrum;
    return 0;
}

void CInstrument::SetIsDrum(int bank, int patch, int isDrum)
{
    const long key = NoteKey(bank, patch);
    if (!m_drums.Set(key, isDrum))
        m_drums.Add(key, isDrum);
}

int CInstrument::UsesPatchList(const char* title) const
{
    for (int i = 0; i < m_patchNames.GetCount(); ++i)
    {
        CNameList* list = m_patchNames.GetAt(i);
        if (list && InstrText::CompareTitles(list->GetTitle(), title) == 0)
            return 1;
    }
    return 0;
}

int CInstrument::IsNameListInUse(CNameList* list) const
{
    // Lists taken over from the defaults at construction count as in use; the patch and note
    // defaults, reached only by fallback, do not by themselves.
    if (list == m_pCtrlNames || list == m_pRpnNames || list == m_pNrpnNames)
        return 1;
    for (int i = 0; i < m_patchNames.GetCount(); ++i)
        if (m_patchNames.GetAt(i) == list)
            return 1;
    for (int i = 0; i < m_noteNames.GetCount(); ++i)
        if (m_noteNames.GetAt(i) == list)
            return 1;
    return 0;
}

void CInstrument::OnNameListDeleted(CNameList* list)
{
    if (m_pCtrlNames == list)
        m_pCtrlNames = s_pDefaultCtrlNames;
    if (m_pRpnNames == list)
        m_pRpnNames = s_pDefaultRpnNames;
    if (m_pNrpnNames == list)
        m_pNrpnNames = s_pDefaultNrpnNames;
    // Entries are removed rather than pointed at a default, so later lookups go on to the wider
    // keys.
    removeEntriesOf(m_patchNames, list);
    removeEntriesOf(m_noteNames, list);
}

BOOL CInstrument::setEntry(CLongToNameListPtrDict& dict, long key, CNameList* list)
{
    // Set fails for an absent key, and only then is a pair added, so a key keeps a single entry.
    return dict.Set(key, list) || dict.Add(key, list);
}

void CInstrument::removeEntriesOf(CLongToNameListPtrDict& dict, CNameList* list)
{
    // Backwards, so removing a pair never skips its neighbour.
    for (int i = dict.GetCount() - 1; i >= 0; --i)
        if (dict.GetAt(i) == list)
            dict.RemoveAt(i);
}

CNameList* CInstrument::GetDefaultPatchNames()
{
    return s_pDefaultPatchNames;
}

void CInstrument::SetDefaultPatchNames(CNameList* list)
{
    s_pDefaultPatchNames = list;
}

CNameList* CInstrument::GetDefaultNoteNames()
{
    return s_pDefaultNoteNames;
}

void CInstrument::SetDefaultNoteNames(CNameList* list)
{
    s_pDefaultNoteNames = list;
}

CNameList* CInstrument::GetDefaultCtrlNames()
{
    return s_pDefaultCtrlNames;
}

void CInstrument::SetDefaultCtrlNames(CNameList* list)
{
    s_pDefaultCtrlNames = list;
    // Each instrument holds its own copy of this pointer, so only the default instrument follows
    // the change. There is none yet while the first open sets the defaults; its constructor picks
    // them up afterwards.
    if (CInstrument* defaultInstrument = SeqGetTheDefaultInstrument())
        defaultInstrument->m_pCtrlNames = list;
}

CNameList* CInstrument::GetDefaultRpnNames()
{
    return s_pDefaultRpnNames;
}

void CInstrument::SetDefaultRpnNames(CNameList* list)
{
    s_pDefaultRpnNames = list;
    if (CInstrument* defaultInstrument = SeqGetTheDefaultInstrument())
        defaultInstrument->m_pRpnNames = list;
}

CNameList* CInstrument::GetDefaultNrpnNames()
{
    return s_pDefaultNrpnNames;
}

void CInstrument::SetDefaultNrpnNames(CNameList* list)
{
    s_pDefaultNrpnNames = list;
    if (CInstrument* defaultInstrument = SeqGetTheDefaultInstrument())
        defaultInstrument->m_pNrpnNames = list;
}
