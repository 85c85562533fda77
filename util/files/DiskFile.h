// CDiskFile: a CFile that is opened by path.
#pragma once

#include "util/files/File.h"

class VLWUTIL_API CDiskFile : public CFile
{
public:
    // 1 when the file is open. An object that is already open refuses (0)
    // and keeps its file.
    virtual BOOL Open(const char* path, CFile::OpenMode mode) = 0;
    // 0 when not open. Destructors never close: every owner calls Close.
    virtual BOOL Close() = 0;
};
