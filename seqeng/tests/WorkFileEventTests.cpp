// Work files: the event encoding, packed events, the clip records and how
// the current writer chooses between them.
#include <gtest/gtest.h>

#include <string>

#include "EventTestValues.h"
#include "WorkFileImage.h"
#include "seqeng/files/work/WorkEventCodec.h"
#include "seqeng/model/events/RpnTranslator.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

using namespace WorkTest;

namespace
{
// The example note: tick 1000, channel index 2, key 60, velocity 100,
// duration 480, spelling 2.
CEvent ExampleNote()
{
    CEvent note(CEvent::Note);
    note.SetTime(1000);
    note.SetMidiChan(2);
    note.SetKey(60);
    note.SetVel(100);
    note.SetDur(480);
    note.SetEnharmonicSpelling(CEvent::SpellAlternate2);
    return note;
}

// A song of one track (number 1) with one clip of the events; the clip.
CStream* AddClip(CSeq* song, std::initializer_list<CEvent> events, int trackNumber = 1)
{
    CTrack* track = nullptr;
    // A second call with the same track number adds its clip to the track already there, since a
    // new track is made only when the lookup fails.
    if (!song->GetTracks()->Lookup(trackNumber, &track))
        track = CTrack::Create(song, trackNumber);
    CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
    // Each event goes in after those of the same or an earlier time, so events that share a tick
    // keep the order of the list. The parameter change test needs this: its note and its RPN are
    // both at tick 0, and it expects the RPN at index 1.
    for (const CEvent& e : events)
        stream->InsertAt(stream->IndexForTimeGT(e.GetTime()), e);
    return stream;
}

CEvent At(CEvent event, long time, int chan = 0)
{
    event.SetTime(time);
    // Kinds such as text have no channel, so chan is dropped for them without notice.
    if (event.HasMidiChan())
        event.SetMidiChan(chan);
    return event;
}


// The events of a record 45 or 49 payload: what follows the count.
Bytes EventBytes(const Bytes& payload, size_t countAt)
{
    // The count takes four bytes. With an empty name in a record 45 it starts at byte 3, after two
    // bytes of track number and one of name length, so the events start at byte 7.
    return Bytes(payload.begin() + static_cast<long>(countAt) + 4, payload.end());
}
}

TEST(WorkFileEvents, ANoteKeepsItsSpellingInTheCurrentVersionOnly)
{
    SongHolder song(CSeq::Create());
    AddClip(song.song, {ExampleNote()});
    // The expected event bytes are a three-byte little-endian time (E8 03 00 is 1000), the status
    // 0x92 for a note on channel index 2, the key, the velocity 0x64 and a two-byte duration (E0
    // 01 is 480). The spelling shows in the key byte: key 60 alone is 0x3C, and here it is stored
    // as 0xBC.
    const std::vector<Bytes> clips = Payloads(Save(song.song), 45);
    ASSERT_EQ(1u, clips.size());
    // Track 1, an empty name, count 1.
    EXPECT_EQ((Bytes{0xE8, 0x03, 0x00, 0x92, 0xBC, 0x64, 0xE0, 0x01}), EventBytes(clips[0], 3));

    // The same song is saved as the older type, where the notes go into record 2: a two-byte
    // track, a two-byte count, then eight bytes for the note. Its key byte is the plain 0x3C, so
    // the spelling is already lost in the file and not by the reader.
    song->SetFileType(CSeq::WorkFileV2);
    const Bytes older = Save(song.song);
    const std::vector<Bytes> packed = Payloads(older, 2);
    ASSERT_EQ(1u, packed.size());
    EXPECT_EQ((Bytes{1, 0, 1, 0, 0xE8, 0x03, 0x00, 0x92, 0x3C, 0x64, 0xE0, 0x01}), packed[0]);

    SongHolder loaded(LoadOk(older));
    CStream* stream = TrackOf(loaded.song, 1)->GetStreams()->GetAt(0);
    ASSERT_EQ(1, stream->GetLength());
    const CEvent note = stream->GetAt(0);
    EXPECT_EQ(1000, note.GetTime());
    EXPECT_EQ(2, note.GetMidiChan());
    EXPECT_EQ(60, note.GetKey());
    EXPECT_EQ(100, note.GetVel());
    EXPECT_EQ(480, note.GetDur());
    // The other fields come back as they were set; the spelling falls back to SpellFromKey because
    // the file held none.
    EXPECT_EQ(CEvent::SpellFromKey, note.GetEnharmonicSpelling());
}

TEST(WorkFileEvents, PackingKeepsTheDataBytesOfEachMessage)
{
    // Expected bytes are three of time, low byte first, then the status with the channel in its
    // low four bits, two data bytes, and two bytes that are zero for these kinds and hold the
    // duration of a note. The wheel value is split into seven-bit halves, low half first: 8192 + 5
    // is 64 * 128 + 5, giving 5 and 64.
    const struct
    {
        CEvent event;
        Bytes packed;
    } cases[] = {
        {At(CEvent(CEvent::KeyAft, 61, 33), 5, 1), {5, 0, 0, 0xA1, 61, 33, 0, 0}},
        {At(CEvent(CEvent::Control, 7, 127), 6, 15), {6, 0, 0, 0xBF, 7, 127, 0, 0}},
        {At(CEvent(CEvent::Patch, -1, 19), 7), {7, 0, 0, 0xC0, 19, 0, 0, 0}},
        {At(CEvent(CEvent::ChanAft, 90), 8, 3), {8, 0, 0, 0xD3, 90, 0, 0, 0}},
        {At(CEvent(CEvent::Wheel, 8192 + 5), 9), {9, 0, 0, 0xE0, 5, 64, 0, 0}},
        {At(CEvent(CEvent::SysxBank, 17), 0x123456), {0x56, 0x34, 0x12, 0xF0, 17, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        uint8_t packed[PackedEventSize];
        ASSERT_EQ(1, PackEvent8(c.event, packed));
        EXPECT_EQ(c.packed, Bytes(packed, packed + PackedEventSize)) << std::hex << c.event.GetMidiStatusByte();
        CEvent back;
        back.init();
        ASSERT_EQ(1, UnpackEvent8(packed, back));
        // Packing the unpacked event again compares whatever the eight bytes can hold in one step,
        // without a getter for each kind.
        uint8_t again[PackedEventSize];
        PackEvent8(back, again);
        EXPECT_EQ(c.packed, Bytes(again, again + PackedEventSize));
    }
    uint8_t packed[PackedEventSize] = {0, 0, 0, 0x80, 1, 2, 0, 0};
    CEvent refused;
    refused.init();
    EXPECT_EQ(0, UnpackEvent8(packed, refused)) << "a status byte below 0x90";
    // Text has no eight-byte form, so packing reports 0 and not 1.
    EXPECT_EQ(0, PackEvent8(CEvent(CEvent::Text, "x"), packed));
}

TEST(WorkFileEvents, AParameterChangeTravelsAsFourControllers)
{
    // The byte layout below holds only while translation is on. With it off the test stops here
    // and not at a confusing byte mismatch.
    ASSERT_EQ(1, RpnTranslator::IsTranslationEnabled());
    SongHolder song(CSeq::Create());
    // The RPN has number 0 and value 2 * 128 = 256, so the high seven bits of the value are 2 and
    // the low seven are 0.
    AddClip(song.song, {At(CEvent(CEvent::Note), 0), At(CEvent(CEvent::RPN, 0, 2 * 128), 0), At(CEvent(CEvent::Note), 10)});
    const Bytes image = Save(song.song);
    const std::vector<Bytes> clips = Payloads(image, 45);
    ASSERT_EQ(1u, clips.size());
    // Two notes and four controllers make six stored events, although the clip holds three.
    EXPECT_EQ(6, Get32(clips[0], 3)) << "the count of the events as stored";
    // The slice skips the 7 bytes before the events and the 8 of the first note, then takes four
    // controllers of 6 bytes each. Controllers 101 and 100 carry the high and low half of the
    // parameter number, 6 and 38 those of the value.
    const Bytes controllers = Bytes(clips[0].begin() + 7 + 8, clips[0].begin() + 7 + 8 + 24);
    EXPECT_EQ((Bytes{0, 0, 0, 0xB0, 101, 0, 0, 0, 0, 0xB0, 100, 0, 0, 0, 0, 0xB0, 6, 2, 0, 0, 0, 0xB0, 38, 0}),
              controllers);

    SongHolder loaded(LoadOk(image));
    CStream* stream = TrackOf(loaded.song, 1)->GetStreams()->GetAt(0);
    // The reader must fold the four controllers back into one event; left as they were, the clip
    // would have six.
    ASSERT_EQ(3, stream->GetLength());
    const CEvent rpn = stream->GetAt(1);
    EXPECT_EQ(CEvent::RPN, rpn.GetType());
    EXPECT_EQ(0, rpn.GetCtrlNum());
    EXPECT_EQ(256, rpn.GetCtrlVal());
    EXPECT_EQ(image, Save(loaded.song));
}

// Bank 130 is 1 * 128 + 2, so method 0 sends controller 0 with 1 and controller 32 with 2, both at
// the tick of the patch and ahead of it. A receiver has to know the bank before the program change
// arrives.
TEST(WorkFileEvents, APatchWithItsBankGoesOutAsTheMessagesOfItsMethod)
{
    SongHolder song(CSeq::Create());
    CEvent patch = At(CEvent(CEvent::Patch, 130, 5), 24, 4);
    patch.SetBankSelectMethod(0);
    // Two seven-bit halves reach 16383 at most, so bank 20000 cannot be split and only the program
    // change is written for this patch.
    CEvent undivisible = At(CEvent(CEvent::Patch, 20000, 6), 48, 4);
    AddClip(song.song, {patch, undivisible});
    const std::vector<Bytes> clips = Payloads(Save(song.song), 45);
    ASSERT_EQ(1u, clips.size());
    // Three messages for the first patch and one for the second.
    EXPECT_EQ(4, Get32(clips[0], 3));
    EXPECT_EQ((Bytes{24, 0, 0, 0xB4, 0, 1, 24, 0, 0, 0xB4, 32, 2, 24, 0, 0, 0xC4, 5, 48, 0, 0, 0xC4, 6}),
              EventBytes(clips[0], 3))
        << "a bank no message can carry leaves the patch as it is";
}

TEST(WorkFileEvents, EveryKindOfTheClipRecordsComesBack)
{
    SongHolder song(CSeq::Create());
    CEvent hairpin(CEvent::Hairpin);
    hairpin.SetIsCrescendo(0);
    hairpin.SetDur(300);
    CEvent chord(CEvent::Chord, "Am7");
    // Each of the two strings has only one value set: string 0 a fret, string 1 a finger. The
    // checks after loading can then tell an unset fret (-1) and an unset finger from set ones.
    chord.SetGridStringCount(2);
    chord.SetFret(0, 5);
    chord.SetFinger(1, CEvent::Finger3);
    const uint8_t sysx[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    CEvent keyAft = At(CEvent(CEvent::KeyAft, 70, 20), 6, 9);
    keyAft.SetEnharmonicSpelling(CEvent::SpellAlternate3);
    // The times run from 0 to 11 without a gap or a repeat, so an event's index in the loaded clip
    // equals its tick here.
    AddClip(song.song, {At(CEvent(CEvent::Text, "text"), 0), At(CEvent(CEvent::Lyric, "ly-"), 1),
                        At(CEvent(CEvent::MCICmd, "play cd"), 2), At(CEvent(CEvent::Expression, "ff"), 3),
                        At(hairpin, 4), At(chord, 5), keyAft, At(CEvent(CEvent::ChanAft, 44), 7, 1),
                        At(CEvent(CEvent::Wheel, 100), 8, 2), At(CEvent(CEvent::SysxBank, 9), 9),
                        At(CEvent(CEvent::SysxData, sysx, 6), 10), At(CEvent(CEvent::Text, ""), 11)});
    const Bytes image = Save(song.song);
    EXPECT_TRUE(Payloads(image, 45).empty()) << "system-exclusive data makes it a record 49";
    ASSERT_EQ(1u, Payloads(image, 49).size());

    SongHolder loaded(LoadOk(image));
    CStream* stream = TrackOf(loaded.song, 1)->GetStreams()->GetAt(0);
    ASSERT_EQ(12, stream->GetLength());
    EXPECT_STREQ("text", stream->GetAt(0).GetText());
    EXPECT_EQ(CEvent::Lyric, stream->GetAt(1).GetType());
    EXPECT_STREQ("play cd", stream->GetAt(2).GetText());
    EXPECT_EQ(CEvent::Expression, stream->GetAt(3).GetType());
    EXPECT_STREQ("ff", stream->GetAt(3).GetText());
    EXPECT_EQ(0, stream->GetAt(4).GetIsCrescendo());
    EXPECT_EQ(300, stream->GetAt(4).GetDur());
    const CEvent readChord = stream->GetAt(5);
    EXPECT_STREQ("Am7", readChord.GetText());
    ASSERT_EQ(2, readChord.GetGridStringCount());
    EXPECT_EQ(5, readChord.GetFret(0));
    EXPECT_EQ(CEvent::FingerUnset, readChord.GetFinger(0));
    EXPECT_EQ(-1, readChord.GetFret(1));
    EXPECT_EQ(CEvent::Finger3, readChord.GetFinger(1));
    EXPECT_EQ(CEvent::SpellAlternate3, stream->GetAt(6).GetEnharmonicSpelling());
    EXPECT_EQ(70, stream->GetAt(6).GetKey());
    EXPECT_EQ(20, stream->GetAt(6).GetPressure());
    EXPECT_EQ(44, stream->GetAt(7).GetPressure());
    EXPECT_EQ(100, stream->GetAt(8).GetWheel());
    EXPECT_EQ(9, stream->GetAt(9).GetSysxBank());
    ASSERT_EQ(6, stream->GetAt(10).GetSysxDataLength());
    EXPECT_EQ(0, std::memcmp(sysx, stream->GetAt(10).GetSysxData(), 6));
    EXPECT_EQ(CEvent::Text, stream->GetAt(11).GetType());
    // Comparing a second save covers what the checks above leave out, such as the channels.
    EXPECT_EQ(image, Save(loaded.song));
}

TEST(WorkFileEvents, TheWriterChoosesTheClipRecord)
{
    const uint8_t sysx[] = {0xF0, 0xF7};
    const struct
    {
        const char* what;
        std::vector<CEvent> events;
        uint32_t color;
        // The clip record expected for the case, or 0 when the clip should leave neither a 45 nor
        // a 49.
        int record;
    } cases[] = {
        {"notes", {At(CEvent(CEvent::Note), 0)}, 0xFFFFFFFF, 45},
        {"notes in a colour", {At(CEvent(CEvent::Note), 0)}, 0x00FF00, 49},
        {"system-exclusive data", {At(CEvent(CEvent::SysxData, sysx, 2), 0)}, 0xFFFFFFFF, 49},
        {"empty", {}, 0xFFFFFFFF, 0},
    };
    for (const auto& c : cases)
    {
        SongHolder song(CSeq::Create());
        CTrack* track = CTrack::Create(song.song, 1);
        CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
        for (const CEvent& e : c.events)
            stream->Append(e);
        stream->SetColor(c.color);
        // The name is set in each case because both record kinds have a field for it, so a name
        // alone must not force a record 49.
        stream->SetName("clip");
        const Bytes image = Save(song.song);
        EXPECT_EQ(c.record == 45 ? 1u : 0u, Payloads(image, 45).size()) << c.what;
        EXPECT_EQ(c.record == 49 ? 1u : 0u, Payloads(image, 49).size()) << c.what;
        SongHolder loaded(LoadOk(image));
        CStreamPtrArray* streams = TrackOf(loaded.song, 1)->GetStreams();
        ASSERT_EQ(c.record ? 1 : 0, streams->GetCount()) << c.what;
        if (c.record)
        {
            EXPECT_STREQ("clip", streams->GetAt(0)->GetName());
            // Record 45 has no colour field, so a clip read from one must come back with
            // 0xFFFFFFFF, the value that let the writer choose that record.
            EXPECT_EQ(c.color, streams->GetAt(0)->GetColor()) << c.what;
        }
    }
}

TEST(WorkFileEvents, LinkedClipsAreWrittenOnceAndLinkedAgain)
{
    SongHolder song(CSeq::Create());
    CStream* first = AddClip(song.song, {At(CEvent(CEvent::Note), 100), At(CEvent(CEvent::Note), 200)}, 2);
    // The copy shares its events with the first clip but has its own start time, which is why
    // moving it to 960 leaves the first clip where it was.
    CStream* second = first->CreateCopy(CTrack::Create(song.song, 5), CStream::CopyEventsLink, CStream::CopyPropsAll);
    second->SetStartTime(960);
    const Bytes image = Save(song.song);
    // These are plain notes without a colour, yet both clips need record 49, since only that
    // record has a clip id to link by. Its payload starts with the track at byte 0, the start time
    // at 2, the id at 6 and the flag for data at 10.
    const std::vector<Bytes> clips = Payloads(image, 49);
    ASSERT_EQ(2u, clips.size());
    EXPECT_EQ(1, Get32(clips[0], 10)) << "with data";
    EXPECT_EQ(0, Get32(clips[1], 10)) << "without";
    EXPECT_EQ(Get32(clips[0], 6), Get32(clips[1], 6)) << "one clip id";
    EXPECT_EQ(960, Get32(clips[1], 2));

    SongHolder loaded(LoadOk(image));
    CStream* a = TrackOf(loaded.song, 2)->GetStreams()->GetAt(0);
    CStream* b = TrackOf(loaded.song, 5)->GetStreams()->GetAt(0);
    EXPECT_EQ(1, a->IsLinked());
    EXPECT_EQ(a->GetEventsUID(), b->GetEventsUID());
    // The events keep their distance from the start of the clip: 100 and 200 in the first clip are
    // 0 and 100 from its start, hence 960 and 960 + 100.
    EXPECT_EQ((std::vector<long>{960, 1060}), TestEvents::TimesOf(b));
    EXPECT_EQ(image, Save(loaded.song));
}

TEST(WorkFileEvents, EmptyAndUnknownClipsMakeNothing)
{
    // Four ways to end up without a clip, while the load still succeeds: a record 45 with no
    // events, a record 49 with data but a count of 0, a link to that empty clip 77, and a link to
    // id 12345, which no record defines.
    SongHolder song(LoadOk(Image()
                               .Record(45).U16(3).Short("none").U32(0)
                               .Record(49).U16(4).I32(0).U32(77).U32(1).Short("").U32(0xFFFFFFFF).Zeros(16).U32(0)
                               .Record(49).U16(4).I32(480).U32(77).U32(0)
                               .Record(49).U16(6).I32(480).U32(12345).U32(0)
                               .End()));
    EXPECT_EQ(0, TrackOf(song.song, 3)->GetStreams()->GetCount());
    EXPECT_EQ(0, TrackOf(song.song, 4)->GetStreams()->GetCount());
    EXPECT_EQ(0, TrackOf(song.song, 6)->GetStreams()->GetCount());
}

TEST(WorkFileEvents, KindsWithoutAReaderAreSkippedByTheirLength)
{
    // The count of 3 includes the two kinds that get skipped. The note comes last on purpose: if
    // the reader stepped over either by a wrong length, the key and time checked below would be
    // read from the wrong bytes.
    SongHolder song(LoadOk(Image()
                               .Record(45).U16(1).Short("").U32(3)
                               .Head(0, 0x20).Long("abc")
                               .Head(5, 0x00).Long("")
                               .Head(10, 0x90).U8(64).U8(90).U16(30)
                               .End()));
    CStream* stream = TrackOf(song.song, 1)->GetStreams()->GetAt(0);
    ASSERT_EQ(1, stream->GetLength());
    EXPECT_EQ(64, stream->GetAt(0).GetKey());
    EXPECT_EQ(10, stream->GetAt(0).GetTime());
}

TEST(WorkFileEvents, RecordEighteenReadsKindsByTheNamesOfRecord22)
{
    // Record 22 gives the numbers their meaning for this file: 9 is Text, 1 is Lyric and 7 is
    // Wave. Record 18 then uses 9 and 1, which load, and 4 and 3, which have no name in the table
    // and are passed over by their length.
    SongHolder song(LoadOk(Image(0x0200)
                               .Record(22).U16(3).Short("Text").U8(9).Short("Lyric").U8(1).Short("Wave").U8(7)
                               .Record(18).U16(2).U32(4)
                               .Head(0, 9).Long("words")
                               .Head(1, 1).Long("sung")
                               .Head(2, 4).Long("skipped")
                               .Head(3, 3).Long("no MCI id")
                               .End()));
    CTrack* track = TrackOf(song.song, 2);
    CStream* stream = track->GetStreams()->GetAt(0);
    ASSERT_EQ(2, stream->GetLength());
    EXPECT_EQ(CEvent::Text, stream->GetAt(0).GetType());
    EXPECT_STREQ("words", stream->GetAt(0).GetText());
    EXPECT_EQ(CEvent::Lyric, stream->GetAt(1).GetType());
}

TEST(WorkFileEvents, AnEventCountTheRecordCannotHoldIsAReadError)
{
    // Each record holds one whole event but claims more. Records 2 and 18 claim just one too many;
    // record 45 claims 0x40000000, over a thousand million, which must be refused without
    // reserving room for them.
    for (int id : {2, 18, 45})
    {
        Image image(0x0300);
        image.Record(id).U16(1);
        // The header differs by record: 2 has a two-byte count, 18 a four-byte count, and 45 a
        // name before its four-byte count.
        if (id == 2)
            image.U16(2);
        else if (id == 18)
            image.U32(2);
        else
            image.Short("").U32(0x40000000);
        image.Head(0, 0x90).U8(60).U8(64).U16(0);
        CSeq::FileResult result;
        SongHolder song(Load(image.End(), &result));
        EXPECT_EQ(CSeq::ReadError, result) << id;
    }
}

TEST(WorkFileEvents, ARecordOutOfTimeOrderIsSorted)
{
    // The stored order is 300, 100, 200, 150, mixing notes with a text-carrying kind, so events of
    // different stored sizes have to be sorted together.
    SongHolder song(LoadOk(Image()
                               .Record(45).U16(1).Short("").U32(4)
                               .Head(300, 0x90).U8(63).U8(64).U16(10)
                               .Head(100, 0x90).U8(61).U8(64).U16(10)
                               .Head(200, 0x90).U8(62).U8(64).U16(10)
                               .Head(150, 0x01).Long("cue")
                               .End()));
    CStream* stream = TrackOf(song.song, 1)->GetStreams()->GetAt(0);
    EXPECT_EQ((std::vector<long>{100, 150, 200, 300}), TestEvents::TimesOf(stream));
    // The start of the clip must come from the earliest event, not from the first one stored,
    // which is at 300.
    EXPECT_EQ(100, stream->GetStartTime());
    EXPECT_EQ(61, stream->GetAt(0).GetKey());
}

TEST(WorkFileEvents, SystemExclusiveDataOfTheLargestLengthAnEventHoldsLoads)
{
    // The writer saves the largest message an event holds; it must reopen.
    Bytes largest(CEvent::MaxSysxLength, 0x42);
    largest.front() = 0xF0;
    largest.back() = 0xF7;
    SongHolder song(CSeq::Create());
    AddClip(song.song, {At(CEvent(CEvent::SysxData, largest.data(), CEvent::MaxSysxLength), 0)});
    SongHolder reopened(LoadOk(Save(song.song)));
    const CEvent read = TrackOf(reopened.song, 1)->GetStreams()->GetAt(0)->GetAt(0);
    ASSERT_EQ(CEvent::MaxSysxLength, read.GetSysxDataLength());
    EXPECT_EQ(0, std::memcmp(largest.data(), read.GetSysxData(), largest.size()));

    // One byte more is a message no event holds.
    const struct
    {
        int length;
        CSeq::FileResult result;
    } cases[] = {{CEvent::MaxSysxLength, CSeq::Ok}, {CEvent::MaxSysxLength + 1, CSeq::BadData}};
    // These images are built by hand because the longer message cannot be put into an event and so
    // cannot come from a save. The data is all zeros, without F0 and F7 at its ends, so the result
    // depends on the length alone.
    for (const auto& c : cases)
    {
        const Bytes image = Image()
                                .Record(49).U16(1).I32(0).U32(1).U32(1).Short("").U32(0xFFFFFFFF).Zeros(16).U32(1)
                                .Head(0, CEvent::SysxData).U16(c.length).Zeros(c.length)
                                .End();
        CSeq::FileResult result;
        SongHolder loaded(Load(image, &result));
        EXPECT_EQ(c.result, result) << c.length;
        // Only the accepted length has a clip to look at; for BadData the result is the whole
        // check.
        if (c.result == CSeq::Ok)
        {
            EXPECT_EQ(c.length, TrackOf(loaded.song, 1)->GetStreams()->GetAt(0)->GetAt(0).GetSysxDataLength());
        }
    }
}
