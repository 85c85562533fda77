// CIniFile: the base of a settings object kept in a private profile (INI)
// file beside a module. A derived class holds its settings as members and
// overrides UpdateData, which moves every member to or from the file through
// the typed Xfer operations, in one direction per call.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/UtilApi.h"

class VLWUTIL_API CIniFile
{
public:
    // Bytes of the path buffer (at most PathSize - 1 characters).
    enum { PathSize = MAX_PATH };

    // The module's full file name with the extension of its file name
    // replaced by "INI" (LIB.DLL gives LIB.INI); a file name without an
    // extension gets ".INI" appended. The path is empty when the platform
    // gives no name or the result does not fit.
    explicit CIniFile(HINSTANCE module);
    // The given path, cut to PathSize - 1 characters.
    explicit CIniFile(const char* path);
    virtual ~CIniFile();

    const char* GetIniFileName() const { return m_szPath; }

    // Moves every setting to the file (bSave nonzero) or from it (0); the
    // base does nothing and gives 1.
    virtual BOOL UpdateData(int bSave);

    // The INI path that belongs to modulePath, into buffer of size bytes
    // (the rule of the module constructor). 0 with an empty buffer when it
    // does not fit or modulePath is empty.
    static BOOL MakeIniPath(const char* modulePath, char* buffer, int size);

protected:
    // Value kinds of Xfer; 0 and above is the size of a text buffer.
    enum Kind
    {
        KindInt = -1,          // int, "%d"
        KindUnsigned = -2,     // unsigned int, "%u"
        KindLong = -3,         // long, "%ld"
        KindUnsignedLong = -4  // unsigned long, "%lu"
    };

    // The one transfer operation. Writing builds the text of the value (a
    // text kind at most 255 characters) and writes it; reading takes the
    // value, or the default when it is empty or missing. Numbers are 32 bits
    // wide and read as decimal modulo 2 to the 32; a text is cut to
    // typeOrSize - 1 characters, terminated and NUL-padded. A kind below -4
    // gives 0 and touches nothing; every other case gives 1.
    BOOL Xfer(int bSave, const char* section, const char* key, int typeOrSize,
              void* pValue, void* pDefault);

    BOOL Xfer(int bSave, const char* section, const char* key, int* pValue, int defaultValue);
    BOOL Xfer(int bSave, const char* section, const char* key, unsigned int* pValue,
              unsigned int defaultValue);
    BOOL Xfer(int bSave, const char* section, const char* key, long* pValue, long defaultValue);
    BOOL Xfer(int bSave, const char* section, const char* key, unsigned long* pValue,
              unsigned long defaultValue);
    BOOL Xfer(int bSave, const char* section, const char* key, char* buffer, int size,
              char* pDefault);

    // Puts fileName after the last '\' of the path (derived classes that
    // keep their own file beside the module). 0, path unchanged, when the
    // result does not fit.
    BOOL ReplaceFileName(const char* fileName);

    // The path; derived classes may rewrite it in place (within PathSize).
    char m_szPath[PathSize];
};
