// CAudEnumFiles: an enumerator over the files of a folder of a file system.
#pragma once

#include "audio/engine/AudApi.h"

class VLWAUD_API CAudEnumFiles
{
public:
    enum { NameSize = 256 };

    CAudEnumFiles();
    virtual ~CAudEnumFiles();
    // Non-zero while an entry was found.
    virtual int First() = 0;
    virtual int Next() = 0;

    const char* GetName() const { return m_szName; }
    unsigned long GetAttributes() const { return m_dwAttributes; }
    // The engine's own temporary files.
    int IsInternal() const { return m_bInternal; }
    int IsDirectory() const { return (m_dwAttributes & 0x10) != 0; }
    int IsReadOnly() const { return (m_dwAttributes & 0x01) != 0; }
    int IsHidden() const { return (m_dwAttributes & 0x02) != 0; }
    int IsSystem() const { return (m_dwAttributes & 0x04) != 0; }

    CAudEnumFiles(const CAudEnumFiles&) = delete;
    CAudEnumFiles& operator=(const CAudEnumFiles&) = delete;

protected:
    char m_szName[NameSize];
    unsigned long m_dwAttributes;
    int m_bInternal;
};
