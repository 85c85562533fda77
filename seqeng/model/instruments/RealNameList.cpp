/*
 * Holds a list's own names as a dictionary from index to text, with the characters in the shared
 * pool. Set puts a text into the pool and records its address; dropping an entry never frees the
 * characters. Constructor and destructor count the list as a pool user, which keeps those
 * addresses valid while it lives.
 */
#include "seqeng/model/instruments/RealNameList.h"

#include "seqeng/model/instruments/InstrText.h"
#include "seqeng/model/instruments/NameTextPool.h"

CRealNameList::CRealNameList(int maxNames, const char* title, CNameList* basedOn)
    : CNameList(title, basedOn), m_names(16, 0), m_nMaxNames(maxNames)
{
    NameTextPool::AddUser();
}

CRealNameList::~CRealNameList()
{
    // Entries go before the pool user is released, since the last release frees the memory they
    // point to.
    m_names.RemoveAll();
    NameTextPool::ReleaseUser();
}

CNameList* CRealNameList::CreateCopy(const char* title)
{
    CRealNameList* copy = new CRealNameList(m_nMaxNames, title, GetBasedOn());
    if (!copy)
        return nullptr;
    for (int i = 0; i < m_names.GetCount(); ++i)
    {
        int index;
        char* name;
        m_names.GetAt(i, &index, &name);
        // Set stores the text again, so the copy has its own characters and later edits to either
        // list leave the other alone.
        copy->Set(index, name);
    }
    return copy;
}

int CRealNameList::IsNameDefined(int index) const
{
    return m_names.Lookup(index, nullptr) ? 1 : 0;
}

int CRealNameList::IsAnyNameDefined() const
{
    return m_names.IsEmpty() ? 0 : 1;
}

void CRealNameList::Set(int index, const char* name)
{
    // The old entry goes first, so a failed store leaves the index unnamed. Its characters stay in
    // the pool, so name may point to the very text being replaced.
    m_names.Remove(index);
    if (!name || !*name)
        return;
    char* text = NameTextPool::Store(name);
    if (text)
        m_names.Add(index, text);
}

int CRealNameList::Find(const char* name, int* index) const
{
    for (int i = 0; i < m_names.GetCount(); ++i)
    {
        int own;
        char* text;
        m_names.GetAt(i, &own, &text);
        if (InstrText::IsSameIgnoringAsciiCase(name, text))
        {
            *index = own;
            return 1;
        }
    }
    return 0;
}

int CRealNameList::GetNextDefined(int* position, int* index, const char** name) const
{
    // With names at 5 and 40, successive calls move the position to 0, 1 and 2; the third returns
    // 0.
    if (*position == -1)
        *position = 0;
    else if (*position < 0)
        return 0;
    else
        ++*position;
    if (*position >= m_names.GetCount())
        return 0;
    char* text;
    m_names.GetAt(*position, index, &text);
    *name = text;
    return 1;
}

void CRealNameList::Clear()
{
    m_names.RemoveAll();
}

const char* CRealNameList::getRaw(int index) const
{
    char* text;
    return m_names.Lookup(index, &text) ? text : "";
}
