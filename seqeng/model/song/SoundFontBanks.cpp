/*
 * Maps bank numbers to file names that the table copies and owns. Set allocates each copy, and
 * Remove, a replacing Set or the destructor frees it.
 */
#include "seqeng/model/song/SoundFontBanks.h"

#include <cstring>

#include "util/memory/UtilHeap.h"

CSoundFontBanks::CSoundFontBanks() : m_pNames(new CDict<int, char*>(16, 0))
{
}

CSoundFontBanks::~CSoundFontBanks()
{
    if (!m_pNames)
        return;
    for (int i = 0; i < m_pNames->GetCount(); ++i)
        UtilFree(m_pNames->GetAt(i));
    delete m_pNames;
}

int CSoundFontBanks::Get(int bank, const char** pName) const
{
    char* name = nullptr;
    if (!m_pNames || !m_pNames->Lookup(bank, &name))
        return 0;
    // The pointer is the table's own string and ends with the next Set or Remove of this bank.
    if (pName)
        *pName = name;
    return 1;
}

void CSoundFontBanks::Set(int bank, const char* name)
{
    // The old name goes first, so a null name simply clears the bank.
    Remove(bank);
    if (!m_pNames || !name)
        return;
    const size_t size = std::strlen(name) + 1;
    char* copy = static_cast<char*>(UtilAlloc(size));
    if (!copy)
        return;
    std::memcpy(copy, name, size);
    // The dictionary did not take the copy, so it is still ours to free.
    if (!m_pNames->Add(bank, copy))
        UtilFree(copy);
}

void CSoundFontBanks::Remove(int bank)
{
    char* name = nullptr;
    if (!m_pNames || !m_pNames->Lookup(bank, &name))
        return;
    m_pNames->Remove(bank);
    UtilFree(name);
}
