#include "src32/wnx/shell/layouts/SongWindowData.h"

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqBag.h"
#include "seqeng/model/song/SeqBagSet.h"
#include "src32/wnx/shell/layouts/WindowData.h"
#include "util/files/MemFile.h"

const char kWindowDataBagName[] = "WindowInstanceData";

int WriteSongWindowData(CSeq* song)
{
    if (!song)
        return 0;
    CSeqBagSet* bags = song->GetBags();
    CSeqBag* old = nullptr;
    if (bags->Find(kWindowDataBagName, &old))
        bags->Remove(old, 1);

    HGLOBAL handle = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1);
    if (!handle)
        return 0;
    auto* block = static_cast<unsigned char*>(::GlobalLock(handle));
    if (!block)
    {
        ::GlobalFree(handle);
        return 0;
    }
    CMemFile file(256);
    file.Open(block, 1);
    const int written = WriteWindowData(&file);
    const long length = file.GetPosition();
    long size = 0;
    file.Close(&block, &size);
    // The file may have moved the block while it grew.
    handle = ::GlobalHandle(block);
    int stored = 0;
    if (written && length > 0)
    {
        if (CSeqBag* bag = CSeqBag::Create())
        {
            bag->SetName(kWindowDataBagName);
            if (bag->SetData(block, length) && bags->Add(bag))
                stored = 1;
            else
                CSeqBag::Destroy(bag);
        }
    }
    ::GlobalUnlock(handle);
    ::GlobalFree(handle);
    return stored;
}

int ReadSongWindowData(CSeq* song)
{
    CSeqBag* bag = nullptr;
    if (!song || !song->GetBags()->Find(kWindowDataBagName, &bag) || bag->GetDataLength() <= 0)
        return 0;
    return ReadWindowDataFromBytes(bag->GetDataPtr(), bag->GetDataLength(), 0);
}
