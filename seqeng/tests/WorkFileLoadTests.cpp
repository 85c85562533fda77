// Work files: format detection, the header, record framing and the record
// loop; the empty song's record sequence.
#include <gtest/gtest.h>

#include "WorkFileImage.h"
#include "seqeng/model/song/SeqBagSet.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

using namespace WorkTest;

// A list of records compares by content and order, so moving a record in the writer fails this
// test just as leaving one out does.
TEST(WorkFileSave, AnEmptySongIsTheHeaderAndTheSongRecordsThenTheEnd)
{
    SongHolder song(CSeq::Create());
    const Bytes image = Save(song.song);
    // The header takes 11 bytes and the end record one, so 12 is the smallest image. The check
    // also keeps the 11-byte range below inside the image.
    ASSERT_GE(image.size(), 12u);
    // The length 11 is given because the text holds a zero byte, where a plain C string would end.
    // The version 0x0300 is stored low byte first, as 00 03.
    EXPECT_EQ(std::string("NORVANTA\x1A\x00\x03", 11), std::string(image.begin(), image.begin() + 11));
    EXPECT_EQ((std::vector<int>{10, 3, 28, 15, 23, 11, 47, 16, 31, 46, 51, 52}), RecordIds(image));
    // The walker stops at id 255 and does not list it, so the end record needs a check of its own.
    EXPECT_EQ(255, image.back());
}

// Each image breaks one condition of a recognised file: its size, its version, the byte after the
// magic, the header length of a MIDI file (6 by the standard, 5 here) or the form type of a RIFF
// file. The fourth is otherwise a whole image of version 0x0300 with its end record, so 0x1B alone
// makes the difference.
TEST(WorkFileLoad, WhatIsNoSongFileIsABadFormat)
{
    const struct
    {
        const char* what;
        Bytes image;
    } cases[] = {
        {"empty", {}},
        {"three bytes", {'a', 'b', 'c'}},
        {"version 0x0100", Image(0x0100).End()},
        {"no 0x1A after the magic", {'N', 'O', 'R', 'V', 'A', 'N', 'T', 'A', 0x1B, 0x00, 0x03, 255}},
        {"a MIDI header too short", {'M', 'T', 'h', 'd', 0, 0, 0, 5, 0, 1}},
        {"RIFF but no RMID", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}},
    };
    for (const auto& c : cases)
    {
        CSeq::FileResult result;
        SongHolder song(Load(c.image, &result));
        EXPECT_EQ(CSeq::BadFormat, result) << c.what;
    }
}

// Both versions share the magic and the framing, so only the version word decides the file type.
// With no record 10 in the image the resolution stays at the 120 of a new song.
TEST(WorkFileLoad, AnEndRecordAloneIsAnEmptySongOfItsVersion)
{
    const struct
    {
        int version;
        CSeq::FileType type;
    } cases[] = {{0x0300, CSeq::WorkFile}, {0x0200, CSeq::WorkFileV2}};
    for (const auto& c : cases)
    {
        CSeq::FileResult result;
        SongHolder song(Load(Image(c.version).End(), &result));
        EXPECT_EQ(CSeq::Ok, result);
        EXPECT_EQ(c.type, song->GetFileType());
        EXPECT_EQ(0, song->GetTracks()->GetCount());
        EXPECT_EQ(120, song->GetPPQ());
    }
}

TEST(WorkFileLoad, RecordsWithoutAReaderAreSkippedByTheirLength)
{
    // Record 7 carries 5 bytes and record 53 carries 4. The 480 of record 10 is found only when
    // both are stepped over by exactly those lengths.
    const Bytes image = Image().Record(7).Raw("abcde").Record(53).U32(1).Record(10).U16(480).End();
    CSeq::FileResult result;
    SongHolder song(Load(image, &result));
    EXPECT_EQ(CSeq::Ok, result);
    EXPECT_EQ(480, song->GetPPQ());
}

TEST(WorkFileLoad, TheNextRecordStartsWhereTheLengthSaysNotWhereTheFieldsEnd)
{
    // Record 10's fields take 2 bytes; its length says 6.
    const Bytes image = Image().RecordWithLength(10, 6).U16(240).U32(0xFFFFFFFF).Record(28).U16(6).U16(1).U16(1).End();
    CSeq::FileResult result;
    SongHolder song(Load(image, &result));
    EXPECT_EQ(CSeq::Ok, result);
    EXPECT_EQ(240, song->GetPPQ());
    // The four 0xFF bytes lie where the fields of record 10 end. A loader that went on from there
    // would take the first as the end record, report Ok and leave this at 0.
    EXPECT_EQ(1, song->GetMarkMIDI());
}

TEST(WorkFileLoad, FieldsPastAShortLengthAreReadWithinTheFileAndTheNextRecordStartsAtTheLength)
{
    // Record 28's fields take 6 bytes; its length says 5, so its last byte
    // (0) is also the id of the next record, a record without a reader
    // whose length (0) follows.
    const struct
    {
        const char* what;
        Bytes image;
        // The second image holds the five bytes its length promises, so the record passes as
        // whole. The sixth byte of the fields is what the file lacks, and the mark is not set from
        // a partial read.
        CSeq::FileResult result;
        int markMidi;
    } cases[] = {
        {"fields inside the file", Image().RecordWithLength(28, 5).U16(6).U16(1).U16(1).U32(0).End(), CSeq::Ok, 1},
        {"fields past the file's end", Image().RecordWithLength(28, 5).U16(6).U16(1).U8(1).Cut(), CSeq::ReadError, 0},
    };
    for (const auto& c : cases)
    {
        CSeq::FileResult result;
        SongHolder song(Load(c.image, &result));
        EXPECT_EQ(c.result, result) << c.what;
        EXPECT_EQ(c.markMidi, song->GetMarkMIDI()) << c.what;
    }
}

TEST(WorkFileLoad, AFileWithoutTheEndRecordKeepsWhatWasReadAndFails)
{
    // Cut still fills in the length of the open record, so both records are whole and only the
    // byte 255 is missing.
    const Bytes image = Image().Record(10).U16(96).Record(28).U16(6).U16(1).U16(1).Cut();
    CSeq::FileResult result;
    SongHolder song(Load(image, &result));
    EXPECT_EQ(CSeq::ReadError, result);
    EXPECT_EQ(CSeq::WorkFile, song->GetFileType());
    EXPECT_EQ(96, song->GetPPQ());
    EXPECT_EQ(1, song->GetMarkMIDI());
}

TEST(WorkFileLoad, ALengthBeyondTheFilesEndIsAReadErrorBeforeThePayloadIsRead)
{
    // All six bytes of record 28's fields are there, so reading them would succeed. Only a check
    // of the length, 1000 against the 6 bytes left, can refuse the record before it is applied.
    Bytes image = Image().Record(10).U16(96).RecordWithLength(28, 1000).U16(6).U16(1).U16(1).Cut();
    CSeq::FileResult result;
    SongHolder song(Load(image, &result));
    EXPECT_EQ(CSeq::ReadError, result);
    EXPECT_EQ(96, song->GetPPQ());
    EXPECT_EQ(0, song->GetMarkMIDI()) << "the record that cannot be whole is not applied";
}

TEST(WorkFileLoad, AResolutionOutsideTheSongsRangeIsBadData)
{
    // 47 and 481 lie just outside the range; 480 itself loads in an earlier test. 65535 is the
    // most the 16-bit field can hold.
    for (int ppq : {0, 47, 481, 65535})
    {
        CSeq::FileResult result;
        SongHolder song(Load(Image().Record(10).U16(ppq).End(), &result));
        EXPECT_EQ(CSeq::BadData, result) << ppq;
        // The value is checked before it is stored, so a refused one leaves the song's 120 in
        // place.
        EXPECT_EQ(120, song->GetPPQ());
    }
}

TEST(WorkFileLoad, AnImageInsideAnotherFileLoadsFromItsPosition)
{
    const Bytes image = Image().Record(10).U16(192).Record(36).U16(3).Short("Bass").Zeros(30).End();
    Bytes container = {'h', 'e', 'a', 'd', 'e', 'r'};
    container.insert(container.end(), image.begin(), image.end());
    container.insert(container.end(), {'t', 'a', 'i', 'l'});
    ByteFile file(container);
    // 6 is the length of "header". The loader has to count from where the file stands, not from
    // byte 0, and stop at the end record before it reaches "tail".
    file.Seek(6, CFile::FromStart);
    SongHolder song(CSeq::Create());
    EXPECT_EQ(CSeq::Ok, song->Load(file, ""));
    EXPECT_EQ(192, song->GetPPQ());
    CTrack* track = nullptr;
    // Asserted rather than expected, because the track is dereferenced next.
    ASSERT_TRUE(song->GetTracks()->Lookup(3, &track));
    EXPECT_STREQ("Bass", track->GetName());
}

TEST(WorkFileLoad, ALargeSongLoadsWholeAndLeavesTheFileRightAfterItsEnd)
{
    // Many records, a bag read straight from the file and data that follows
    // the song in the same file.
    SongHolder song(CSeq::Create());
    CTrack* track = CTrack::Create(song.song, 1);
    CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
    // Time, key, velocity and duration run with different periods, so events that are lost,
    // doubled or shifted do not match their neighbours. The velocity goes from 1 to 127 and is
    // never 0.
    for (int i = 0; i < 30000; ++i)
    {
        CEvent note(CEvent::Note);
        note.SetTime(i * 7L);
        note.SetKey(i % 128);
        note.SetVel(1 + i % 127);
        note.SetDur(static_cast<uint16_t>(1 + i % 300));
        ASSERT_TRUE(stream->Append(note));
    }
    // The pattern repeats every 251 bytes, which divides no power of two. A block of the usual
    // sizes put in the wrong place therefore changes the data.
    std::string data(100000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 31 % 251);
    CSeqBag* bag = CSeqBag::Create();
    bag->SetName("BIG");
    ASSERT_TRUE(bag->SetData(data.data(), static_cast<long>(data.size())));
    song->GetBags()->Add(bag);
    Bytes image = Save(song.song);
    // Taken before the tail is added, so it is the offset just past the end record.
    const size_t songEnd = image.size();
    image.insert(image.end(), {'T', 'A', 'I', 'L'});

    ByteFile file(image);
    SongHolder loaded(CSeq::Create());
    ASSERT_EQ(CSeq::Ok, loaded->Load(file, ""));
    // However the loader reads the file, it must leave the position right after the song, or a
    // caller that keeps more data behind it would read from the wrong place.
    EXPECT_EQ(static_cast<long>(songEnd), file.GetPosition());
    char tail[4] = {};
    EXPECT_EQ(4, file.Read(tail, 4));
    EXPECT_EQ(std::string("TAIL"), std::string(tail, 4));

    CTrack* trackBack = TrackOf(loaded.song, 1);
    ASSERT_NE(nullptr, trackBack);
    ASSERT_EQ(1, trackBack->GetStreams()->GetCount());
    CStream* back = trackBack->GetStreams()->GetAt(0);
    ASSERT_EQ(30000, back->GetLength());
    // Room was made ahead for the record's events; the stream keeps the
    // capacity its count needs, as one filled event by event does.
    EXPECT_EQ((30000 + 256) / 256 * 256, back->GetCapacity());
    EXPECT_EQ(30000, trackBack->GetLength());
    // Steps of 997 check 31 events spread from 0 to 29910, enough to notice a shift anywhere in
    // the clip without comparing them all.
    for (int i = 0; i < 30000; i += 997)
    {
        EXPECT_EQ(i * 7L, back->GetAt(i).GetTime()) << i;
        EXPECT_EQ(i % 128, back->GetAt(i).GetKey()) << i;
        EXPECT_EQ(1 + i % 300, back->GetAt(i).GetDur()) << i;
    }
    CSeqBag* bagBack = nullptr;
    ASSERT_TRUE(loaded->GetBags()->Find("BIG", &bagBack));
    // Asserted first, because the comparison below reads that many bytes from both sides.
    ASSERT_EQ(static_cast<long>(data.size()), bagBack->GetDataLength());
    EXPECT_EQ(0, std::memcmp(data.data(), bagBack->GetDataPtr(), data.size()));
}
