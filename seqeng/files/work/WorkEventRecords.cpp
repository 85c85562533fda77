/*
 * Reads and writes the records that hold a track's events, one stream to a record. The readers
 * take the track number and count, have a stream made of that size and leave the events to the
 * event readers. The writers pick the record kind by what the stream holds, then patch the event
 * count and record length once these are known. Linked clips share an id: the first record carries
 * the events and later ones refer to it, so one CClipIds has to serve a whole save and the records
 * have to be read in the order written.
 */
#include "seqeng/files/work/WorkEventRecords.h"

#include "seqeng/files/work/WorkEventCodec.h"
#include "seqeng/files/work/WorkEventRead.h"
#include "seqeng/files/work/WorkFileFormat.h"
#include "seqeng/files/work/WorkLoadContext.h"
#include "seqeng/files/work/WorkReader.h"
#include "seqeng/files/work/WorkWriter.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "util/strings/String.h"

using namespace WorkFile;

namespace
{
enum
{
    // The fewest bytes an event takes: a head and one data byte.
    MinEventSize = WorkEventHeadSize + 1,
    // Written as zeros and skipped on reading; both sides have to use the same size or the event
    // count behind them is misread.
    ReservedClipBytes = 16
};
// A stream with any other color needs the linked clip record, as the plain clip record has no
// field for it.
const uint32_t NoColor = 0xFFFFFFFF;

// A stream for count events (a count the record cannot hold is damaged),
// named name when that is not empty; null with the failure set.
CStream* NewStream(CWorkLoad& load, CTrack* track, uint32_t count, long eventSize, const char* name)
{
    CWorkReader& in = load.m_in;
    // Checked before allocating, so that a damaged count cannot ask for a huge stream: 1000 events
    // of at least 5 bytes need 5000 bytes in the record.
    if (!in.CanHold(count, eventSize))
    {
        in.Fail(CSeq::ReadError);
        return nullptr;
    }
    CStream* stream = CStream::Create(track, static_cast<int>(count), CStream::RecordInTrack);
    if (!stream)
    {
        in.Fail(CSeq::OutOfMemory);
        return nullptr;
    }
    if (name && *name)
        stream->SetName(name);
    return stream;
}

// Writes the count, the events, and the count again when the events written
// were not as many (RPN, NRPN and patches make several, kinds without an
// encoding none). passOver names kinds that the record leaves out.
template <class PassOver>
void WriteEventList(CWorkWriter& out, const CTrack* track, const CStream* stream, bool packed, bool spelling,
                    PassOver passOver)
{
    const long countAt = out.GetPosition();
    // A first guess, right when each event of the stream makes exactly one in the file.
    const uint32_t count = static_cast<uint32_t>(stream->GetLength());
    // The packed record has a 16-bit count, which suffices because CanWritePackedEvents allows at
    // most 30000 events.
    if (packed)
        out.U16(count);
    else
        out.U32(count);
    uint32_t written = 0;
    for (int i = 0; i < stream->GetLength() && out.IsOk(); ++i)
    {
        long time;
        // The time comes from the stream as absolute ticks and is passed along separately, so the
        // event itself need not be changed.
        const CEvent& event = stream->GetRefAt(i, &time);
        if (passOver(event.GetType()))
            continue;
        written += packed ? WritePackedEvent(out, track, event, time)
                          : WriteWorkEvent(out, track, event, time, spelling);
    }
    // Three events of which one is an RPN make 1 + 1 + 4 = 6, so the 3 written above becomes 6.
    // The readers loop by this count and would otherwise stop early or run past the events.
    if (written != count)
    {
        const uint8_t bytes[4] = {static_cast<uint8_t>(written), static_cast<uint8_t>(written >> 8),
                                  static_cast<uint8_t>(written >> 16), static_cast<uint8_t>(written >> 24)};
        // The bytes are low byte first, so the first two alone make the 16-bit count.
        out.Overwrite(countAt, bytes, packed ? 2 : 4);
    }
}

bool PassOverNothing(CEvent::Type)
{
    return false;
}

bool PassOverSysxData(CEvent::Type type)
{
    return type == CEvent::SysxData;
}

// What the older version cannot store.
bool PassOverNotation(CEvent::Type type)
{
    return type == CEvent::Expression || type == CEvent::Hairpin || type == CEvent::Chord ||
           type == CEvent::SysxData;
}

void WriteLinkedClipRecord(CWorkWriter& out, const CTrack* track, const CStream* stream, uint32_t id, bool withData)
{
    const long lengthAt = out.BeginRecord(RecLinkedClip);
    out.U16(static_cast<unsigned>(track->GetTrackNumber()));
    out.I32(static_cast<int32_t>(stream->GetStartTime()));
    out.U32(id);
    // Tells the reader whether a name, color and events follow. Without them the body ends here,
    // after 14 bytes: track, start, id and this flag.
    out.U32(withData ? 1 : 0);
    if (withData)
    {
        out.ShortString(stream->GetName());
        out.U32(stream->GetColor());
        out.Zeros(ReservedClipBytes);
        WriteEventList(out, track, stream, false, true, PassOverNothing);
    }
    out.PatchRecordLength(lengthAt);
}
}

uint32_t CClipIds::IdOf(const CStream* stream, bool* seen)
{
    // Linked streams share one sibling set, so its address serves as the key that gives them all
    // the same id. It has to stay in place for as long as the ids are used.
    const CStreamPtrSet* store = &stream->GetSiblings();
    uint32_t id = 0;
    *seen = m_ids.Lookup(store, &id) != 0;
    if (*seen)
        return id;
    // Ids run 1, 2, 3 and so on, which leaves 0 free to report that the entry could not be added.
    id = static_cast<uint32_t>(m_ids.GetCount()) + 1;
    return m_ids.Add(store, id) ? id : 0;
}

void ReadClipEventsRecord(CWorkLoad& load)
{
    CWorkReader& in = load.m_in;
    // The track is asked for before the count is looked at, so a record without events still names
    // its track; the two track event records below leave first.
    CTrack* track = GetOrCreateTrack(load, in.U16());
    CString name;
    in.ShortString(name);
    const uint32_t count = in.U32();
    if (!in.IsOk() || count == 0)
        return;
    if (CStream* stream = NewStream(load, track, count, MinEventSize, name))
        ReadWorkEvents(load, track, stream, count, KindsOfClipRecords);
}

void ReadLinkedClipRecord(CWorkLoad& load)
{
    CWorkReader& in = load.m_in;
    CTrack* track = GetOrCreateTrack(load, in.U16());
    // Applied just to a reference. In a record with data the events bring their own absolute
    // times.
    long start = in.I32();
    const uint32_t id = in.U32();
    const uint32_t withData = in.U32();
    if (!in.IsOk())
        return;
    if (!withData)
    {
        CStream* linked = nullptr;
        // A reference to an id that no earlier record entered is passed over without failing the
        // load, for instance when the data record had a count of 0 and so made no stream.
        if (!load.m_context.m_linkedClips.Lookup(id, &linked))
            return;
        // The copy shares the events of the first clip and differs in its start time.
        CStream* copy = linked->CreateCopy(track, CStream::CopyEventsLink, CStream::CopyPropsAll);
        if (!copy)
        {
            in.Fail(CSeq::OutOfMemory);
            return;
        }
        // A clip starts where an event can be.
        const long latest = CEvent::MaxTime;
        start = start < 0 ? 0 : start > latest ? latest : start;
        copy->SetStartTime(start);
        return;
    }
    CString name;
    in.ShortString(name);
    const uint32_t color = in.U32();
    in.Skip(ReservedClipBytes);
    const uint32_t count = in.U32();
    if (!in.IsOk() || count == 0)
        return;
    CStream* stream = NewStream(load, track, count, MinEventSize, name);
    if (!stream)
        return;
    stream->SetColor(color);
    LinkedClipDict& clips = load.m_context.m_linkedClips;
    // The first stream of an id stays the one that references link to; a second data record with
    // the same id becomes a stream of its own. A null second argument makes the lookup a mere test
    // for presence.
    if (!clips.Lookup(id, nullptr) && !clips.Add(id, stream))
        in.Fail(CSeq::OutOfMemory);
    else
        ReadWorkEvents(load, track, stream, count, KindsOfClipRecords);
}

void ReadPackedEventsRecord(CWorkLoad& load)
{
    CWorkReader& in = load.m_in;
    const unsigned number = in.U16();
    const unsigned count = in.U16();
    if (!in.IsOk() || count == 0)
        return;
    CTrack* track = GetOrCreateTrack(load, static_cast<int>(number));
    if (!track)
        return;
    // The record has no name field, so the stream takes the name of its track.
    if (CStream* stream = NewStream(load, track, count, PackedEventSize, track->GetName()))
        ReadPackedEvents(load, track, stream, count);
}

void ReadTrackEventsRecord(CWorkLoad& load)
{
    CWorkReader& in = load.m_in;
    const unsigned number = in.U16();
    const uint32_t count = in.U32();
    if (!in.IsOk() || count == 0)
        return;
    CTrack* track = GetOrCreateTrack(load, static_cast<int>(number));
    if (!track)
        return;
    // Kind bytes below 0x90 are read here by the ids that record 22 gave, so that record has to
    // come earlier in the file.
    if (CStream* stream = NewStream(load, track, count, MinEventSize, track->GetName()))
        ReadWorkEvents(load, track, stream, count, KindsOfRecord18);
}

void WriteStreamRecord(CWorkWriter& out, const CTrack* track, const CStream* stream, CClipIds& ids)
{
    // An empty stream gets no record, as the readers would make nothing of a count of 0.
    if (stream->GetLength() == 0 || !out.IsOk())
        return;
    if (stream->IsLinked())
    {
        bool seen = false;
        const uint32_t id = ids.IdOf(stream, &seen);
        if (id == 0)
            out.Fail(CSeq::OutOfMemory);
        else
            WriteLinkedClipRecord(out, track, stream, id, !seen);
        return;
    }
    // The linked clip record also serves unlinked streams that the plain record cannot hold, such
    // as those with a color or system-exclusive data. They go with their events whatever seen
    // says, since no other stream stands in for them.
    if (stream->GetColor() != NoColor || !CanWriteStreamRecord(stream))
    {
        bool seen = false;
        const uint32_t id = ids.IdOf(stream, &seen);
        if (id == 0)
            out.Fail(CSeq::OutOfMemory);
        else
            WriteLinkedClipRecord(out, track, stream, id, true);
        return;
    }
    const long lengthAt = out.BeginRecord(RecClipEvents);
    out.U16(static_cast<unsigned>(track->GetTrackNumber()));
    out.ShortString(stream->GetName());
    // Streams with system-exclusive data have gone to the linked clip record above, so leaving
    // that kind out is a second guard for a record that cannot hold it.
    WriteEventList(out, track, stream, false, true, PassOverSysxData);
    out.PatchRecordLength(lengthAt);
}

void WriteTrackEventsRecord(CWorkWriter& out, const CTrack* track, const CStream* merged)
{
    // Decided before anything is written, because the record id goes first and sets the width of
    // the count. The packed form needs nothing passed over, as the test has found every event to
    // be a MIDI message or bank reference; the other form drops notation and system-exclusive
    // data.
    const bool packed = CanWritePackedEvents(track, merged);
    const long lengthAt = out.BeginRecord(packed ? RecPackedEvents : RecTrackEvents);
    out.U16(static_cast<unsigned>(track->GetTrackNumber()));
    if (packed)
        WriteEventList(out, track, merged, true, false, PassOverNothing);
    else
        WriteEventList(out, track, merged, false, false, PassOverNotation);
    out.PatchRecordLength(lengthAt);
}
