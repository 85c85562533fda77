/*
 * Stores the open views' window data in the song as one named bag, replaced whole at each write.
 * Records that no view opened are held here after a read and handed back to the writer, so saving
 * does not lose them. They are held for one song at a time, known by its address, so
 * ForgetSongWindowData has to run before that address can belong to another song.
 */
#include "src32/wnx/shell/layouts/SongWindowData.h"

#include <vector>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqBag.h"
#include "seqeng/model/song/SeqBagSet.h"
#include "src32/wnx/shell/layouts/WindowData.h"
#include "src32/wnx/shell/memory/GlobalBlockFile.h"
#include "util/files/MemFile.h"

const char kWindowDataBagName[] = "WindowInstanceData";

namespace {

// The records of the song read last that no view opened (refused, or of a
// view type this program does not know): the song keeps them until it is
// replaced.
struct SongKeptWindowRecords
{
    const CSeq* song = nullptr;
    std::vector<WindowRecord> records;
};

SongKeptWindowRecords& KeptWindowRecords()
{
    static SongKeptWindowRecords kept;
    return kept;
}

} // namespace

int WriteSongWindowData(CSeq* song)
{
    if (!song)
        return 0;
    CSeqBagSet* bags = song->GetBags();
    CSeqBag* old = nullptr;
    if (bags->Find(kWindowDataBagName, &old))
        bags->Remove(old, 1);

    // Records kept from another song must not get into this one's bag.
    const SongKeptWindowRecords& kept = KeptWindowRecords();
    const std::vector<WindowRecord>* records = kept.song == song ? &kept.records : nullptr;
    return WriteThroughGlobalBlock(
        1, [records](CMemFile* file) { return WriteWindowData(file, records); },
        [bags](unsigned char* bytes, long length) {
            CSeqBag* bag = CSeqBag::Create();
            if (!bag)
                return 0;
            bag->SetName(kWindowDataBagName);
            // The set has the bag only once Add succeeds; until then it is destroyed here.
            if (bag->SetData(bytes, length) && bags->Add(bag))
                return 1;
            CSeqBag::Destroy(bag);
            return 0;
        });
}

int ReadSongWindowData(CSeq* song, WindowDataReading* reading)
{
    SongKeptWindowRecords& kept = KeptWindowRecords();
    // Set before the checks, so a song without window data also drops the previous song's records.
    kept.song = song;
    kept.records.clear();
    CSeqBag* bag = nullptr;
    if (!song || !song->GetBags()->Find(kWindowDataBagName, &bag) || bag->GetDataLength() <= 0)
        return 0;
    WindowDataReading own;
    WindowDataReading* into = reading ? reading : &own;
    into->keep = true;
    const int read = ReadWindowDataFromBytes(bag->GetDataPtr(), bag->GetDataLength(), 0, into);
    // The kept list was cleared above, so the swap leaves the caller's reading with an empty one.
    kept.records.swap(into->kept);
    return read;
}

void ForgetSongWindowData(const CSeq* song)
{
    SongKeptWindowRecords& kept = KeptWindowRecords();
    if (kept.song == song)
        kept = SongKeptWindowRecords();
}
