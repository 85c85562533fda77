// CSeqBag: a named block of bytes that a host keeps with a song without the
// engine knowing what it holds (window layouts "WindowInstanceData", panel
// faders "FADERS", song statistics "FILESTATS"). The data of all bags lives
// on one private heap.
#pragma once

#include "seqeng/SeqApi.h"
#include "util/UtilApi.h"

class CFile;

class SEQENG_API CSeqBag
{
public:
    // The name field: 31 characters and the terminator.
    enum { NameSize = 32 };
    // The work-file record of a bag.
    enum { BagRecordId = 26 };

    // An empty bag without a name; null when memory is short.
    static CSeqBag* Create();
    // A bag of the same name with a copy of the data; null (nothing left
    // behind) when memory is short.
    CSeqBag* CreateCopy() const;
    static void Destroy(CSeqBag* bag);

    const char* GetName() const { return m_szName; }
    // A longer text is cut to the field's 31 characters.
    void SetName(const char* name);
    long GetDataLength() const { return m_lDataLength; }
    const unsigned char* GetDataPtr() const { return m_pData; }

    // Replaces the data with a copy of length bytes; 1, or 0 with the bag
    // left empty when memory is short. Length 0 stores an empty block.
    int SetData(const void* data, long length);
    // Reads exactly length bytes from the file into a fresh block. 0, with
    // the bag left empty, for a length of 0 or less, a length beyond the
    // bytes the file has left, a short read or too little memory.
    int ReadFromFile(CFile& file, long length);
    // One work-file record of the bag: id 26, the data length + 32, the
    // 32-byte name field, the data. 1 when every write was complete.
    int WriteToFile(CFile& file) const;

private:
    CSeqBag();
    ~CSeqBag();
    CSeqBag(const CSeqBag&) = delete;
    CSeqBag& operator=(const CSeqBag&) = delete;

    void freeData();

    char m_szName[NameSize];
    long m_lDataLength;
    unsigned char* m_pData;
};
