// CRegKeyBase: one open key of the system registry with typed reads that
// fall back to a default and writes that silently do nothing when the key
// cannot be opened. Programs derive a small class from it that fixes their
// product key as the base path. The process-wide switch m_bDisableAll keeps
// every key closed (reads give defaults, writes are dropped) unless a caller
// forces a key open; the main program sets it for its safe mode.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/UtilApi.h"

class CString;

class VLWUTIL_API CRegKeyBase
{
public:
    // The root the base path hangs from.
    enum Context
    {
        LocalMachine = -1,
        CurrentUser = -2,
        ClassesRoot = -3
    };

    enum Mode
    {
        // An existing key only.
        OpenExisting = 0,
        // Created, with missing keys above it, when it does not exist.
        OpenOrCreate = 1
    };

    // basePath, plus '\' and subPath when subPath is neither null nor empty,
    // under the context's root. Another context leaves the key closed.
    CRegKeyBase(const char* basePath, const char* subPath, Mode mode, Context context, int force);
    // subPath under an open key or root of the caller.
    CRegKeyBase(const char* subPath, Mode mode, HKEY parent, int force);
    virtual ~CRegKeyBase();

    BOOL IsOpen() const { return m_hKey != nullptr; }
    operator HKEY() const { return m_hKey; }

    static void DisableAll();
    static void EnableAll();

    // While the key is closed every read gives its default, lengths are 0,
    // enumerations 259 (ERROR_NO_MORE_ITEMS) and writes are dropped.
    void SetString(const char* name, const char* text);
    // The REG_SZ value's length when it fits the buffer with its
    // terminator; otherwise the default (cut to fit) and its length. A null
    // default reads as "".
    int GetString(const char* name, const char* defaultText, char* buffer, int size);
    // *out becomes the REG_SZ value (any length), else the default text.
    void GetString(const char* name, const char* defaultText, CString* out);
    void SetDword(const char* name, unsigned long value);
    unsigned long GetDword(const char* name, unsigned long defaultValue);
    void SetData(const char* name, void* data, int size);
    // The stored size of a REG_BINARY value; 0 when missing or of another
    // type.
    int GetDataLength(const char* name);
    // Copies a REG_BINARY value only when its stored size equals size. The
    // result is its stored size (also when nothing was copied, so callers
    // compare it with size), 0 when missing or of another type.
    int GetData(const char* name, void* buffer, int size);
    long EnumKey(unsigned long index, char* name, unsigned long size);
    long EnumValue(unsigned long index, char* name, unsigned long* pNameSize,
                   unsigned long* pType, unsigned char* data, unsigned long* pDataSize);

    // Deletes the sub-key and everything below it; the result is not
    // reported.
    void DeleteSubKey(const char* name);

    // Deletes parent\name with everything below it; the platform's error
    // code (1010 for a null or empty name).
    static unsigned long RegDeleteKeyAll(HKEY parent, const char* name);
    // Copies every value and sub-key of from into to, overwriting what
    // exists there under the same names.
    static void CopyKeyTree(HKEY from, HKEY to);

    static int m_bDisableAll;

private:
    CRegKeyBase(const CRegKeyBase&) = delete;
    CRegKeyBase& operator=(const CRegKeyBase&) = delete;

    void open(HKEY root, const char* path, int force);

    HKEY m_hKey;  // null while closed
    Mode m_mode;
};
