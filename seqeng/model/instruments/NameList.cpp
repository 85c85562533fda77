/*
 * Resolves the name to show for an index and keeps the links between lists sound. Get asks this
 * list through getRaw, then the lists it is based on, and at last writes the number itself. Titles
 * pass through one rule whenever they are set, and a dying list announces itself so that sets and
 * other lists drop their pointers to it.
 */
#include "seqeng/model/instruments/NameList.h"

#include <cstdio>

#include "seqeng/model/instruments/InstrText.h"
#include "seqeng/model/instruments/InstrumentSet.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/NameListSet.h"
#include "util/memory/UtilHeap.h"

CNameList::CNameList(const char* title, CNameList* basedOn) : m_strTitle(title), m_bDynamic(0), m_pBasedOn(nullptr)
{
    assureValidTitle();
    SetBasedOn(basedOn);
}

CNameList::~CNameList()
{
    // The derived part is already destroyed here, so receivers may compare the pointer but must
    // not ask the list for names.
    if (CInstrumentSet* instruments = SeqGetTheInstruments())
        instruments->OnNameListDeleted(this);
    CNameListSet* sets[] = {SeqGetThePatchNames(), SeqGetTheNoteNames(), SeqGetTheCtrlNames(), SeqGetTheRpnNames(),
                            SeqGetTheNrpnNames()};
    for (CNameListSet* set : sets)
        if (set)
            set->OnNameListDeleted(this);
}

void* CNameList::operator new(size_t bytes) noexcept
{
    return UtilAlloc(bytes);
}

void CNameList::operator delete(void* block) noexcept
{
    UtilFree(block);
}

int CNameList::IsNameDefined(int) const
{
    return 0;
}

int CNameList::IsAnyNameDefined() const
{
    return 0;
}

int CNameList::IsDiatonicNoteNames() const
{
    return 0;
}

int CNameList::Find(const char* name, int* index) const
{
    const int count = GetMaxNames();
    for (int i = 0; i < count; ++i)
    {
        // Compares the shown names, so inherited names and plain numbers match too: "7" finds
        // index 7 if nothing names it and no earlier index shows "7".
        if (InstrText::IsSameIgnoringAsciiCase(name, Get(i)))
        {
            *index = i;
            return 1;
        }
    }
    return 0;
}

int CNameList::GetNextDefined(int*, int*, const char**) const
{
    return 0;
}

const char* CNameList::Get(int index) const
{
    if (index == -1)
        return "---";
    const char* own = getRaw(index);
    if (*own)
        return own;
    int asked = 0;
    // The list != this test stops a ring leading back here; the depth limit stops one that does
    // not, such as A on B, B on C, C on B.
    for (const CNameList* list = m_pBasedOn; list && list != this && asked < MaxBasedOnDepth;
         list = list->m_pBasedOn, ++asked)
    {
        const char* inherited = list->getRaw(index);
        if (*inherited)
            return inherited;
    }
    // One buffer serves all lists, so a second numeric fallback overwrites the first; copy the
    // text to keep it.
    static char s_szFallback[12];
    return formatIndex(index, s_szFallback);
}

void CNameList::SetTitle(const char* title)
{
    m_strTitle = title;
    assureValidTitle();
}

void CNameList::SetBasedOn(CNameList* list)
{
    if (list == this || (list && list->IsReadOnly()))
        list = nullptr;
    m_pBasedOn = list;
}

void CNameList::OnNameListDeleted(CNameList* deleted)
{
    if (m_pBasedOn == deleted)
        m_pBasedOn = nullptr;
}

const char* CNameList::formatIndex(int index, char* buffer)
{
    // Twelve bytes fit the longest int, "-2147483648", with its terminator.
    std::snprintf(buffer, 12, "%d", index);
    return buffer;
}

void CNameList::assureValidTitle()
{
    InstrText::ApplyTitleRule(m_strTitle);
}
