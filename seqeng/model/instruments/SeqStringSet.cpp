/*
 * Stores each text as its own heap string and compares by content. Removal goes through RemoveAt,
 * the one place where a stored string is deleted.
 */
#include "seqeng/model/instruments/SeqStringSet.h"

#include <cstring>

#include "util/strings/String.h"

CSeqStringSet::CSeqStringSet() : m_strings(16, 0) {}

CSeqStringSet::~CSeqStringSet()
{
    RemoveAll();
}

const char* CSeqStringSet::ElementAt(int index) const
{
    const CString* text = m_strings.GetAt(index);
    return text ? static_cast<const char*>(*text) : "";
}

int CSeqStringSet::Contains(const char* text) const
{
    for (int i = 0; i < m_strings.GetCount(); ++i)
        if (std::strcmp(ElementAt(i), text ? text : "") == 0)
            return 1;
    return 0;
}

int CSeqStringSet::Add(const char* text)
{
    CString* copy = new CString(text);
    if (!copy)
        return 0;
    // A non-empty text whose copy came out empty ran out of memory.
    if ((text && *text && copy->IsEmpty()) || !m_strings.InsertAt(-1, copy))
    {
        // The array did not take the copy or the copy is incomplete, so it is still ours to
        // delete.
        delete copy;
        return 0;
    }
    return 1;
}

void CSeqStringSet::Remove(const char* text)
{
    for (int i = 0; i < m_strings.GetCount(); ++i)
    {
        if (std::strcmp(ElementAt(i), text ? text : "") == 0)
        {
            // Stops at the first match; further equal texts stay.
            RemoveAt(i);
            return;
        }
    }
}

void CSeqStringSet::RemoveAt(int index)
{
    // The pointer is fetched before its slot disappears, and deleted only if the array really let
    // it go, so a refused index frees nothing.
    CString* text = m_strings.GetAt(index);
    if (m_strings.RemoveAt(index))
        delete text;
}

void CSeqStringSet::RemoveAll()
{
    while (!m_strings.IsEmpty())
        RemoveAt(0);
}
