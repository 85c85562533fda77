// The memory stream over a global block, and the ids of the stream and
// persistence interfaces.
#include "CompatInternal.h"

#include <objidl.h>

#include <algorithm>
#include <cstring>

extern "C" const IID IID_ISequentialStream = {0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
extern "C" const IID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
extern "C" const IID IID_IPersist = {0x0000010C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
extern "C" const IID IID_IPersistStream = {0x00000109, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

// The stream's size is its block's size; the position may lie past the end
// (a read there gives nothing, a write there grows the block first, the gap
// zero-filled). Sizes and positions stay below 4 GB, as the block's do.
class CHGlobalStream final : public IStream
{
public:
    // The count starts at one, and that reference belongs to whoever creates the stream.
    CHGlobalStream(HGLOBAL block, BOOL deleteOnRelease)
        : m_block(block), m_bDeleteOnRelease(deleteOnRelease), m_refs(1), m_position(0)
    {
    }
    CHGlobalStream(const CHGlobalStream&) = delete;
    CHGlobalStream& operator=(const CHGlobalStream&) = delete;

    // Growing the stream may replace the block, so a handle taken earlier can be out of date after
    // Write or SetSize.
    HGLOBAL Block() const { return m_block; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISequentialStream) || IsEqualIID(iid, IID_IStream)) {
            *object = static_cast<IStream*>(this);
            // The pointer handed out carries its own reference, which the caller must release.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is a plain number, not an atomic one, so threads must not add or release
        // references at the same time. It is kept in a local because the object may be gone by the
        // return.
        const ULONG left = --m_refs;
        if (left == 0) {
            // Without this flag the block outlives the stream and someone else has to free it.
            if (m_bDeleteOnRelease)
                GlobalFree(m_block);
            delete this;
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* read) override
    {
        if (!buffer && count)
            return STG_E_INVALIDPOINTER;
        const ULONG size = Size();
        // With 10 bytes, position 8 and a count of 5, n is 2. The position is compared first
        // because size - m_position would wrap around when the position lies past the end.
        const ULONG n = m_position < size ? std::min(count, size - m_position) : 0;
        if (n) {
            // The address is valid only while the block is locked, so it is fetched anew for each
            // copy and not kept.
            const char* bytes = static_cast<const char*>(GlobalLock(m_block));
            std::memcpy(buffer, bytes + m_position, n);
            GlobalUnlock(m_block);
            m_position += n;
        }
        // Reading less than asked, or nothing, is still S_OK; this count is how a caller notices
        // the end.
        if (read)
            *read = n;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG count, ULONG* written) override
    {
        if (written)
            *written = 0;
        if (!buffer && count)
            return STG_E_INVALIDPOINTER;
        if (!count)
            return S_OK;
        if (count > ~0ul - m_position)
            return STG_E_MEDIUMFULL;
        // Growing comes before locking because it may move the block. With size 10, position 12
        // and a count of 4 the block grows to 16 and bytes 10 and 11 are zero. If growing fails,
        // the data and the position stay unchanged.
        if (m_position + count > Size() && !Resize(m_position + count))
            return STG_E_MEDIUMFULL;
        char* bytes = static_cast<char*>(GlobalLock(m_block));
        std::memcpy(bytes + m_position, buffer, count);
        GlobalUnlock(m_block);
        m_position += count;
        if (written)
            *written = count;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override
    {
        long long base;
        switch (origin) {
        case STREAM_SEEK_SET:
            base = 0;
            break;
        case STREAM_SEEK_CUR:
            base = m_position;
            break;
        case STREAM_SEEK_END:
            base = Size();
            break;
        default:
            return STG_E_INVALIDFUNCTION;
        }
        // The base lies within 32 bits: a move beyond them lands outside.
        if (move.QuadPart < -0xFFFFFFFFll || move.QuadPart > 0xFFFFFFFFll)
            return STG_E_INVALIDFUNCTION;
        const long long target = base + move.QuadPart;
        // The position changes only after every check has passed, so a refused move leaves it
        // alone. A move of -4 from the end of 10 bytes gives 6.
        if (target < 0 || target > 0xFFFFFFFFll)
            return STG_E_INVALIDFUNCTION;
        m_position = static_cast<ULONG>(target);
        if (position)
            position->QuadPart = m_position;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override
    {
        if (size.HighPart)
            return STG_E_MEDIUMFULL;
        // An unchanged size needs no reallocation. The position is not adjusted, so after
        // shrinking it may lie past the end.
        return size.LowPart == Size() || Resize(size.LowPart) ? S_OK : STG_E_MEDIUMFULL;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        // Clearing everything first leaves the name pointer null, so the caller has no name to
        // free.
        std::memset(stat, 0, sizeof *stat);
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = Size();
        return S_OK;
    }
    // Nothing is buffered or transacted.
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
    // What no caller of the engine asks of a memory stream.
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream** copy) override
    {
        if (copy)
            *copy = nullptr;
        return E_NOTIMPL;
    }

private:
    // Private, so that the stream can only be destroyed through Release and not by a delete or as
    // a local variable.
    ~CHGlobalStream() = default;

    // Asked of the block each time, so there is no second copy of the size to keep in step.
    ULONG Size() const { return static_cast<ULONG>(GlobalSize(m_block)); }

    // New bytes read as zero; the block may move.
    bool Resize(ULONG size)
    {
        // A failed reallocation leaves the old block valid, so m_block is replaced only after
        // success.
        HGLOBAL moved = GlobalReAlloc(m_block, size, GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (!moved)
            return false;
        m_block = moved;
        return true;
    }

    HGLOBAL m_block;
    BOOL m_bDeleteOnRelease;
    ULONG m_refs;
    // May exceed Size(), so it has to be compared with the size before it is used as an offset.
    ULONG m_position;
};

} // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, LPSTREAM* stream)
{
    if (!stream)
        return E_INVALIDARG;
    *stream = nullptr;
    if (block) {
        // Only a live global block is taken.
        if (!GlobalLock(block))
            return E_INVALIDARG;
        // The lock was only a test and is undone at once; Read and Write take their own.
        GlobalUnlock(block);
    }
    else if (!(block = GlobalAlloc(GMEM_MOVEABLE, 0)))
        return E_OUTOFMEMORY;
    *stream = new CHGlobalStream(block, deleteOnRelease);
    return S_OK;
}

HRESULT GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* block)
{
    // The cast gives null for a null pointer and for streams of any other class, which have no
    // block to offer.
    CHGlobalStream* memory = dynamic_cast<CHGlobalStream*>(stream);
    if (!memory || !block)
        return E_INVALIDARG;
    *block = memory->Block();
    // The block still belongs to the stream: if it was created to delete on release, the handle
    // dies with the last reference.
    return S_OK;
}
