/*
 * Stores a named byte block whose memory comes from one heap shared by all bags. SetData and
 * ReadFromFile both drop the old block first and set pointer and length only once the new block is
 * filled, so a failure leaves the bag empty rather than half filled. WriteToFile puts out a whole
 * record with id, size and name, whereas ReadFromFile takes in the data bytes alone, so the file
 * must already stand behind the name field.
 */
#include "seqeng/model/song/SeqBag.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "util/files/File.h"
#include "seqeng/files/FileBytesLeft.h"
#include "seqeng/model/maps/MapHeap.h"

namespace
{
// The heap is built on the first call, so it is ready whenever the first bag needs it.
CMapHeap& BagHeap()
{
    static CMapHeap heap;
    return heap;
}
}

CSeqBag::CSeqBag() : m_lDataLength(0), m_pData(nullptr)
{
    std::memset(m_szName, 0, sizeof m_szName);
}

CSeqBag::~CSeqBag()
{
    freeData();
}

CSeqBag* CSeqBag::Create()
{
    return new (std::nothrow) CSeqBag();
}

void CSeqBag::Destroy(CSeqBag* bag)
{
    delete bag;
}

CSeqBag* CSeqBag::CreateCopy() const
{
    CSeqBag* copy = Create();
    if (!copy)
        return nullptr;
    std::memcpy(copy->m_szName, m_szName, sizeof m_szName);
    // A bag that never got data passes null and length 0, which SetData accepts; the copy then
    // holds a one-byte block where the original has a null pointer.
    if (!copy->SetData(m_pData, m_lDataLength))
    {
        Destroy(copy);
        return nullptr;
    }
    return copy;
}

void CSeqBag::SetName(const char* name)
{
    // The whole field goes to the file, so no bytes of a longer earlier name may remain. A null
    // name leaves the field empty.
    std::memset(m_szName, 0, sizeof m_szName);
    if (name)
        std::strncpy(m_szName, name, NameSize - 1);
}

void CSeqBag::freeData()
{
    BagHeap().Free(m_pData);
    m_pData = nullptr;
    m_lDataLength = 0;
}

int CSeqBag::SetData(const void* data, long length)
{
    // The old block goes before the arguments are checked, so even a refused call empties the bag;
    // data must therefore not point into this bag's own block.
    freeData();
    if (length < 0 || (length > 0 && !data))
        return 0;
    // An empty bag still holds a (one-byte) block, as a bag with data does.
    unsigned char* block = static_cast<unsigned char*>(BagHeap().Alloc(length > 0 ? length : 1));
    if (!block)
        return 0;
    if (length > 0)
        std::memcpy(block, data, length);
    m_pData = block;
    m_lDataLength = length;
    return 1;
}

int CSeqBag::ReadFromFile(CFile& file, long length)
{
    freeData();
    // A damaged length must not make a huge block or a read past the file.
    if (length <= 0 || length > FileBytesLeft(file))
        return 0;
    unsigned char* block = static_cast<unsigned char*>(BagHeap().Alloc(length));
    if (!block)
        return 0;
    // The block is not yet attached to the bag, so after a short read it has to be freed here.
    if (file.Read(block, length) != length)
    {
        BagHeap().Free(block);
        return 0;
    }
    m_pData = block;
    m_lDataLength = length;
    return 1;
}

int CSeqBag::WriteToFile(CFile& file) const
{
    const uint8_t id = BagRecordId;
    // The size counts the name field but not the id and size themselves: 100 data bytes give 132.
    const uint32_t payload = static_cast<uint32_t>(m_lDataLength) + NameSize;
    return file.Write(&id, 1) == 1 && file.Write(&payload, 4) == 4 &&
           file.Write(m_szName, NameSize) == NameSize &&
           (m_lDataLength == 0 || file.Write(m_pData, m_lDataLength) == m_lDataLength);
}
