/*
 * Loads string resources once and keeps their texts in two levels: a table per module, and in it a
 * text per id. CResStringCache::Get holds its lock through both levels, so two threads cannot load
 * and add the same id at once. Callers get pointers to the stored texts and must not free them.
 */
#include "util/strings/ResStringCache.h"

#include <cstring>

#include "util/memory/UtilHeap.h"

namespace {

// LoadString takes at most this many characters and the terminator.
const int kLoadBufferSize = 256;

} // namespace

const char g_szEmptyResString[] = "";

// Being noexcept, a null result makes the new expression yield null without running the
// constructor, which the check in CResStringCache::Get relies on.
void* CResStringTable::operator new(size_t size) noexcept
{
    return UtilAlloc(size);
}

void CResStringTable::operator delete(void* block) noexcept
{
    UtilFree(block);
}

const char* CResStringTable::Get(HINSTANCE module, int id)
{
    char* text = nullptr;
    if (Lookup(id, &text))
        return text;

    char buffer[kLoadBufferSize];
    const int length = ::LoadStringA(module, static_cast<UINT>(id), buffer, kLoadBufferSize);
    // Failures are not stored, so the next call tries to load again.
    if (length <= 0 || length >= kLoadBufferSize)
        return g_szEmptyResString;
    buffer[length] = '\0';

    text = static_cast<char*>(UtilAlloc(static_cast<size_t>(length) + 1));
    if (!text)
        return g_szEmptyResString;
    std::memcpy(text, buffer, static_cast<size_t>(length) + 1);
    if (!Add(id, text)) {
        UtilFree(text);
        return g_szEmptyResString;
    }
    return text;
}

CResStringCache& CResStringCache::Instance()
{
    // Built on first use and destroyed when the library is unloaded.
    static CResStringCache cache;
    return cache;
}

const char* CResStringCache::Get(HINSTANCE module, int id)
{
    std::lock_guard<std::mutex> guard(m_lock);
    CResStringTable* table = nullptr;
    if (!Lookup(module, &table)) {
        table = new CResStringTable;
        if (!table)
            return g_szEmptyResString;
        if (!Add(module, table)) {
            delete table;
            return g_szEmptyResString;
        }
    }
    return table->Get(module, id);
}
