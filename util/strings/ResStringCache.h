// The process-wide cache behind LoadStringPtr: per module a table from string
// id to a heap copy of the string's text. Entries are only ever added; the
// tables and texts live until the process ends, so the pointers handed out
// stay valid and unchanged. Internal to the library.
#pragma once

#include <cstddef>
#include <mutex>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/containers/TypedDict.h"

// One module's strings: string id to text.
class CResStringTable : public CDict<int, char*>
{
public:
    CResStringTable() : CDict<int, char*>(16) {}

    // On the library's heap; null instead of an exception when it runs out.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // The cached text of id, loaded on first use (at most 255 characters);
    // the empty text when it cannot be had. A missing string is not cached,
    // so a later call tries again.
    const char* Get(HINSTANCE module, int id);
};

// Module instance to that module's table.
class CResStringCache : public CDict<HINSTANCE, CResStringTable*>
{
public:
    CResStringCache() : CDict<HINSTANCE, CResStringTable*>(16) {}
    // Releases the dictionary only: the tables and texts stay for callers
    // that still hold their pointers.
    ~CResStringCache() override = default;

    // The one cache of the process.
    static CResStringCache& Instance();

    const char* Get(HINSTANCE module, int id);

private:
    // Lookups are cheap next to the loads they save; the lock lets any
    // thread fetch texts.
    std::mutex m_lock;
};

// The one empty text that every failed fetch returns.
extern const char g_szEmptyResString[];
