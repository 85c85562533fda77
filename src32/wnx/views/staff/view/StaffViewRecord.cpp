/*
 * Turns a staff view's saved state into a flat run of bytes and back, then finds the stored tracks
 * in a song. The bytes are the packed head followed by the track numbers, copied as they lie in
 * memory. Decoding checks the length before it writes to the caller's record, so a refused record
 * leaves that untouched. Looking up the tracks is a separate step, because the numbers may not fit
 * the song at hand.
 */
#include "src32/wnx/views/staff/view/StaffViewRecord.h"

#include <cstring>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"

namespace {

const int kPlacementLength = 44;

int32_t flag(int32_t value)
{
    return value ? 1 : 0;
}

} // namespace

std::vector<uint8_t> EncodeStaffViewRecord(const StaffViewRecord& record)
{
    // The length and count are set in a copy, so the caller's record need not have them right.
    StaffViewRecordHead head = record.head;
    head.placement.length = kPlacementLength;
    head.trackCount = static_cast<int32_t>(record.tracks.size());
    std::vector<uint8_t> bytes(sizeof head + 4 * record.tracks.size());
    std::memcpy(bytes.data(), &head, sizeof head);
    if (!record.tracks.empty())
        std::memcpy(bytes.data() + sizeof head, record.tracks.data(), 4 * record.tracks.size());
    return bytes;
}

bool DecodeStaffViewRecord(const uint8_t* bytes, long length, StaffViewRecord* record)
{
    if (!bytes || length < static_cast<long>(sizeof(StaffViewRecordHead)))
        return false;
    StaffViewRecordHead head;
    std::memcpy(&head, bytes, sizeof head);
    // Three tracks need 68 + 12 = 80 bytes. 82 bytes also divide to 3, so the remainder is tested
    // as well. Passing this test bounds the count by the real length before any memory is taken
    // for it.
    if (head.trackCount < 0 || (length - static_cast<long>(sizeof head)) / 4 != head.trackCount ||
        (length - static_cast<long>(sizeof head)) % 4 != 0)
        return false;
    head.snapOn = flag(head.snapOn);
    head.fillRests = flag(head.fillRests);
    head.trimNotes = flag(head.trimNotes);
    if (head.resolution < 0 || head.resolution > 3)
        head.resolution = 2;
    if (head.toolId < StaffToolSelectId || head.toolId > StaffToolScrubId)
        head.toolId = StaffNoToolId;
    record->head = head;
    record->tracks.assign(static_cast<size_t>(head.trackCount), 0);
    if (head.trackCount > 0)
        std::memcpy(record->tracks.data(), bytes + sizeof head, 4 * static_cast<size_t>(head.trackCount));
    return true;
}

CIntToTrackPtrDict* StaffTracksFromRecord(const StaffViewRecord& record, const CSeq* song)
{
    auto* dict = new CIntToTrackPtrDict;
    if (!song)
        return dict;
    for (int32_t number : record.tracks)
    {
        CTrack* track = nullptr;
        if (number >= 0 && song->GetTracks()->Lookup(number, &track) && track)
            dict->Add(number, track);
    }
    return dict;
}
