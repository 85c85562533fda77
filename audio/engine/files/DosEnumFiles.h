// CDosEnumFiles: the enumerator of CDosFileSys, over every entry of one folder
// of an ordinary disk. Entries whose extension is "WA~" or "TMP" are the
// engine's temporary files and count as internal.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/engine/files/AudEnumFiles.h"

class VLWAUD_API CDosEnumFiles : public CAudEnumFiles
{
public:
    enum { PatternSize = MAX_PATH };

    // A null or empty folder, or one too long for a search pattern, leaves
    // the pattern empty: First() then finds nothing.
    explicit CDosEnumFiles(const char* folder);
    ~CDosEnumFiles() override;

    int First() override;
    int Next() override;

    const WIN32_FIND_DATAA& GetFindData() const { return m_findData; }

private:
    void CloseSearch();
    void FillEntry();

    HANDLE m_hSearch;
    WIN32_FIND_DATAA m_findData;
    char m_szPattern[PatternSize];
    int m_nFolderLength;
};
