#include "src32/wnx/shell/layouts/SongWindowData.h"

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqBag.h"
#include "seqeng/model/song/SeqBagSet.h"
#include "src32/wnx/shell/layouts/WindowData.h"
#include "src32/wnx/shell/memory/GlobalBlockFile.h"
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

    return WriteThroughGlobalBlock(
        1, [](CMemFile* file) { return WriteWindowData(file); },
        [bags](unsigned char* bytes, long length) {
            CSeqBag* bag = CSeqBag::Create();
            if (!bag)
                return 0;
            bag->SetName(kWindowDataBagName);
            if (bag->SetData(bytes, length) && bags->Add(bag))
                return 1;
            CSeqBag::Destroy(bag);
            return 0;
        });
}

int ReadSongWindowData(CSeq* song)
{
    CSeqBag* bag = nullptr;
    if (!song || !song->GetBags()->Find(kWindowDataBagName, &bag) || bag->GetDataLength() <= 0)
        return 0;
    return ReadWindowDataFromBytes(bag->GetDataPtr(), bag->GetDataLength(), 0);
}
