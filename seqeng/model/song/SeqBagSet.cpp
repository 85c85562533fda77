/*
 * Keeps a song's bags in an array that owns them and finds them by comparing names one after
 * another. Add refuses a name that is already held, and CopyFrom goes through Add, so both keep
 * names unique. WriteAllToFile walks the same array and picks the record form by name.
 */
#include "seqeng/model/song/SeqBagSet.h"

#include <cstdint>
#include <cstring>

#include "util/files/File.h"

const char CSeqBagSet::FaderBagName[] = "FADERS";

CSeqBagSet::~CSeqBagSet()
{
    RemoveAll(1);
}

int CSeqBagSet::Add(CSeqBag* bag)
{
    if (!bag || Find(bag->GetName(), nullptr))
        return 0;
    return InsertAt(0, bag);
}

int CSeqBagSet::Remove(CSeqBag* bag, int destroy)
{
    if (!bag)
        return 0;
    for (int i = 0; i < GetCount(); ++i)
    {
        CSeqBag* held = GetAt(i);
        // Only the names are compared, so held may be another object than bag. In that case
        // destroy frees held and the caller still has bag.
        if (std::strcmp(held->GetName(), bag->GetName()) == 0)
        {
            RemoveAt(i);
            if (destroy)
                CSeqBag::Destroy(held);
            return 1;
        }
    }
    return 0;
}

void CSeqBagSet::RemoveAll(int destroy)
{
    while (!IsEmpty())
    {
        CSeqBag* bag = GetAt(0);
        // The pointer leaves the array before the bag is destroyed, so the set never holds a
        // pointer to a freed bag.
        RemoveAt(0);
        if (destroy)
            CSeqBag::Destroy(bag);
    }
}

int CSeqBagSet::Find(const char* name, CSeqBag** pBag) const
{
    for (int i = 0; i < GetCount(); ++i)
    {
        CSeqBag* bag = GetAt(i);
        if (name && std::strcmp(bag->GetName(), name) == 0)
        {
            if (pBag)
                *pBag = bag;
            return 1;
        }
    }
    return 0;
}

int CSeqBagSet::CopyFrom(const CSeqBagSet& other)
{
    for (int i = 0; i < other.GetCount(); ++i)
    {
        CSeqBag* copy = other.GetAt(i)->CreateCopy();
        if (!copy)
            return 0;
        // A name already present makes Add fail, so copying into a set that is not empty can stop
        // part way. The refused copy still belongs to this function.
        if (!Add(copy))
        {
            CSeqBag::Destroy(copy);
            return 0;
        }
    }
    return 1;
}

int CSeqBagSet::WriteAllToFile(CFile& file) const
{
    for (int i = 0; i < GetCount(); ++i)
    {
        const CSeqBag* bag = GetAt(i);
        if (std::strcmp(bag->GetName(), FaderBagName) != 0)
        {
            if (!bag->WriteToFile(file))
                return 0;
            continue;
        }
        const long length = bag->GetDataLength();
        // An empty fader bag writes no record and does not count as a failure.
        if (length <= 0)
            continue;
        const uint8_t id = FaderRecordId;
        // This record has no name field, so its size is the data length alone: 100 bytes give 100,
        // not 132.
        const uint32_t payload = static_cast<uint32_t>(length);
        if (file.Write(&id, 1) != 1 || file.Write(&payload, 4) != 4 ||
            file.Write(bag->GetDataPtr(), length) != length)
            return 0;
    }
    return 1;
}
