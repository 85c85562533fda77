/*
 * Frees, copies and allocates chord payloads through UtilAlloc and UtilFree; when the object or
 * its grid cannot be allocated, Clone returns null.
 */
#include "seqeng/model/events/ChordData.h"

#include <cstring>

#include "util/memory/UtilHeap.h"

ChordData::~ChordData()
{
    UtilFree(m_pGrid);
}

ChordData* ChordData::Clone(const ChordData& source)
{
    ChordData* copy = new ChordData;
    if (!copy)
        return nullptr;
    copy->m_strName = source.m_strName;
    if (source.m_nStringCount > 0 && source.m_pGrid)
    {
        // Two bytes per string, so 6 strings take 12 bytes.
        const size_t bytes = static_cast<size_t>(source.m_nStringCount) * 2;
        copy->m_pGrid = static_cast<int8_t*>(UtilAlloc(bytes));
        if (!copy->m_pGrid)
        {
            delete copy;
            return nullptr;
        }
        std::memcpy(copy->m_pGrid, source.m_pGrid, bytes);
        // Set only once the grid exists, so a copy without a grid keeps count 0.
        copy->m_nStringCount = source.m_nStringCount;
    }
    return copy;
}

void* ChordData::operator new(size_t bytes) noexcept
{
    return UtilAlloc(bytes);
}

void ChordData::operator delete(void* block) noexcept
{
    UtilFree(block);
}
