// CSeqAudBridge: the effect state as the work file keeps it. Integers are
// 32-bit little-endian:
//   per loop slot i whose loop holds plug-ins: i, post-fader flag, return
//     channel, plug-in count, the plug-ins; then FxStateEnd;
//   per insert holding plug-ins (ascending track): track number, host value,
//     plug-in count, the plug-ins; then FxStateEnd.
// A plug-in is its 152-byte FxPlugInInfo, the length of its saved state
// (above 0) and the state as the plug-in writes it through IPersistStream.
#include "seqeng/model/audio/SeqAudBridge.h"

#include <cstdint>

#include <objidl.h>

#include "audio/engine/driver/FxInterfaces.h"
#include "util/files/File.h"
#include "seqeng/files/FileBytesLeft.h"

namespace
{
// Writes the integer's own memory bytes, so the file gets the little-endian layout of the
// platform. A short write counts as failure.
bool WriteInt(CFile& file, int32_t value)
{
    return file.Write(&value, 4) == 4;
}

// On false the contents of value are not to be used; the callers pass uninitialised variables and
// leave at once.
bool ReadInt(CFile& file, int32_t* value)
{
    return file.Read(value, 4) == 4;
}

// The plug-in's state image, or 0 when it cannot be saved.
bool WritePlugIn(CFile& file, IFxChain* chain, int index)
{
    // Nothing reaches the file until the state has been saved to memory and its length is known,
    // because the length goes ahead of the bytes.
    FxPlugInInfo info;
    IUnknown* object = nullptr;
    if (!chain->GetPlugInInfo(index, &info) || !chain->GetPlugInObject(index, &object) || !object)
        return false;
    // A plug-in without IPersistStream makes the whole save fail. It cannot just be left out,
    // since WritePlugIns has already written the count.
    IPersistStream* persist = nullptr;
    if (FAILED(object->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist))) || !persist)
        return false;
    IStream* image = nullptr;
    // TRUE makes the stream own its memory block, so the release of image below also frees the
    // bytes.
    bool ok = SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &image)) && image &&
              SUCCEEDED(persist->Save(image, TRUE));
    persist->Release();
    HGLOBAL memory = nullptr;
    ULARGE_INTEGER size = {};
    LARGE_INTEGER zero = {};
    // A seek by 0 from the current position returns that position, which after Save is the number
    // of bytes written. The block itself may be larger than that.
    ok = ok && SUCCEEDED(image->Seek(zero, STREAM_SEEK_CUR, &size)) &&
         SUCCEEDED(GetHGlobalFromStream(image, &memory));
    const long length = static_cast<long>(size.QuadPart);
    // An empty state is refused because ReadPlugIns rejects a length of 0; the upper limit keeps
    // the length within the signed 32-bit field.
    ok = ok && size.QuadPart > 0 && size.QuadPart < 0x7FFFFFFF;
    if (ok)
    {
        const void* bytes = GlobalLock(memory);
        ok = bytes && file.Write(&info, sizeof info) == static_cast<long>(sizeof info) && WriteInt(file, length) &&
             file.Write(bytes, length) == length;
        GlobalUnlock(memory);
    }
    if (image)
        image->Release();
    return ok;
}

// The count goes first, so a failure part way leaves an incomplete list in the file and the caller
// must give up the save.
bool WritePlugIns(CFile& file, IFxChain* chain)
{
    const int count = chain->GetCount();
    if (!WriteInt(file, count))
        return false;
    for (int i = 0; i < count; ++i)
        if (!WritePlugIn(file, chain, i))
            return false;
    return true;
}

// A missing chain counts as empty, so the writer skips it in the same way.
int PlugInCount(IFxChain* chain)
{
    return chain ? chain->GetCount() : 0;
}

// Loads a plug-in's state from length bytes of the file.
bool LoadPlugInState(CFile& file, IUnknown* object, long length)
{
    IPersistStream* persist = nullptr;
    if (!object || FAILED(object->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist))) ||
        !persist)
        return false;
    bool ok = false;
    // The block must be movable, as CreateStreamOnHGlobal requires.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, length);
    void* bytes = memory ? GlobalLock(memory) : nullptr;
    if (bytes)
    {
        ok = file.Read(bytes, length) == length;
        GlobalUnlock(memory);
    }
    IStream* image = nullptr;
    if (ok && SUCCEEDED(CreateStreamOnHGlobal(memory, TRUE, &image)) && image)
    {
        memory = nullptr; // the stream frees it
        ok = SUCCEEDED(persist->Load(image));
        image->Release();
    }
    else
        ok = false;
    // Still set only when no stream took the block over, so it is freed exactly once.
    if (memory)
        GlobalFree(memory);
    persist->Release();
    return ok;
}

// Reads count and the plug-ins into chain. False for a damaged state; a
// plug-in the chain refuses (not installed) is skipped and noted in missing.
bool ReadPlugIns(CFile& file, IFxChain* chain, bool* missing)
{
    // The smallest space an entry can claim is 152 + 4 = 156 bytes. With 1000 bytes left, a count
    // of 7 is refused because 1000 / 156 gives 6.
    const long entrySize = static_cast<long>(sizeof(FxPlugInInfo)) + 4;
    int32_t count;
    if (!ReadInt(file, &count) || count < 0 || count > FileBytesLeft(file) / entrySize)
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        FxPlugInInfo info;
        int32_t length;
        if (file.Read(&info, sizeof info) != static_cast<long>(sizeof info) || !ReadInt(file, &length) ||
            length <= 0 || length > FileBytesLeft(file))
            return false;
        // The current count is the append position; the same index then fetches the object just
        // inserted.
        const int position = chain ? chain->GetCount() : 0;
        if (!chain || !chain->Insert(position, &info))
        {
            *missing = true;
            // Steps over the saved state so that the next read starts at the following plug-in's
            // info.
            if (file.Seek(length, CFile::FromCurrent) < 0)
                return false;
            continue;
        }
        IUnknown* object = nullptr;
        if (!chain->GetPlugInObject(position, &object) || !LoadPlugInState(file, object, length))
            return false;
    }
    return true;
}
}

int CSeqAudBridge::WriteFxState(CFile& file) const
{
    for (int i = 0; i < loopsInUse(); ++i)
    {
        IFxLoop* loop = m_apLoops[i];
        IFxChain* chain = loop ? loop->GetChain() : nullptr;
        // Slots without plug-ins leave no record, so ReadFxState does not touch them.
        if (PlugInCount(chain) <= 0)
            continue;
        if (!WriteInt(file, i) || !WriteInt(file, loop->GetPostFader()) || !WriteInt(file, loop->GetReturnChannel()) ||
            !WritePlugIns(file, chain))
            return 0;
    }
    // Stands where the next slot index would be, which is how the reader knows that the inserts
    // follow.
    if (!WriteInt(file, FxStateEnd))
        return 0;
    for (int i = 0; i < m_inserts.GetCount(); ++i)
    {
        int number;
        IFxInsert* insert;
        m_inserts.GetAt(i, &number, &insert);
        IFxChain* chain = insert->GetChain();
        if (PlugInCount(chain) <= 0)
            continue;
        if (!WriteInt(file, number) || !WriteInt(file, insert->GetValue()) || !WritePlugIns(file, chain))
            return 0;
    }
    return WriteInt(file, FxStateEnd);
}

int CSeqAudBridge::ReadFxState(CFile& file)
{
    // Without a factory nothing is read: the result is 1 and the file position stays where it was.
    IFxFactory* factory = GetFxFactory();
    if (!factory)
        return 1;
    bool missing = false;
    for (;;)
    {
        int32_t index;
        if (!ReadInt(file, &index))
            return 0;
        if (index == FxStateEnd)
            break;
        IFxLoop* loop = nullptr;
        if (!factory->CreateLoop(&loop) || !loop)
            return 0;
        int32_t postFader, returnChannel;
        if (!ReadInt(file, &postFader) || !ReadInt(file, &returnChannel))
        {
            loop->Release();
            return 0;
        }
        loop->SetPostFader(postFader);
        loop->SetReturnChannel(returnChannel);
        // The loop enters its slot only after its plug-ins are read, so a damaged record leaves
        // the slot's earlier loop in place.
        if (!ReadPlugIns(file, loop->GetChain(), &missing))
        {
            loop->Release();
            return 0;
        }
        // Checked only now because the record must be read to its end either way; a loop for a
        // slot not in use is then dropped.
        if (index >= 0 && index < loopsInUse())
        {
            if (m_apLoops[index])
                m_apLoops[index]->Release();
            m_apLoops[index] = loop;
        }
        else
            loop->Release();
    }
    for (;;)
    {
        int32_t number;
        if (!ReadInt(file, &number))
            return 0;
        if (number == FxStateEnd)
            break;
        IFxInsert* insert = nullptr;
        if (!factory->CreateInsert(&insert) || !insert)
            return 0;
        // After a successful Add the insert stays in m_inserts, so the later failure returns do
        // not release it.
        if (!m_inserts.Add(number, insert))
        {
            insert->Release();
            return 0;
        }
        int32_t value;
        if (!ReadInt(file, &value))
            return 0;
        insert->SetValue(value);
        if (!ReadPlugIns(file, insert->GetChain(), &missing))
            return 0;
    }
    // A skipped plug-in also gives 0, although everything else in the state has been loaded by
    // then.
    return missing ? 0 : 1;
}
