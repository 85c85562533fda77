// Work files: what the older version's writer keeps of a song.
#include <gtest/gtest.h>

#include "EventTestValues.h"
#include "WorkFileImage.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/model/tracks/Track.h"

using namespace WorkTest;
using TestEvents::NoteAt;

namespace
{
// Save picks its writer by the song's file type, so setting the type is all it takes to get the
// older form. The caller frees the song, here through a SongHolder.
CSeq* OlderSong()
{
    CSeq* song = CSeq::Create();
    song->SetFileType(CSeq::WorkFileV2);
    return song;
}

// Appends count notes one tick apart, beginning at from: a count of 2 from 100 gives notes at 100
// and 101.
CStream* NewClip(CTrack* track, int count, long from = 0)
{
    CStream* stream = CStream::Create(track, count, CStream::RecordInTrack);
    for (int i = 0; i < count; ++i)
        stream->Append(NoteAt(from + i));
    return stream;
}

// The data is one whole message: 0xF0, filler bytes of 0x10, then 0xF7. The length must be at
// least 2, since with 1 the end byte would overwrite the start byte and with 0 there is no first
// byte to set.
void AddBank(CSeq* song, int number, unsigned long length, int port)
{
    CSysxBank* bank = CSysxBank::Create(song, number);
    std::vector<uint8_t> data(length, 0x10);
    data.front() = 0xF0;
    data.back() = 0xF7;
    bank->AppendData(data.data(), length);
    bank->SetPort(port);
}
}

TEST(WorkFileOlderWriter, ATracksClipsBecomeOne)
{
    SongHolder song(OlderSong());
    CTrack* track = CTrack::Create(song.song, 3);
    // The clips are made out of time order, at 100, 0 and 50. Writing them one after another would
    // give 100, 101, 0, 1, 50, so the ascending times expected below show that the events are
    // merged by time.
    NewClip(track, 2, 100);
    NewClip(track, 2, 0);
    CStream* third = NewClip(track, 1, 50);
    third->SetName("gone");
    const Bytes image = Save(song.song);
    EXPECT_EQ(CSeq::WorkFileV2, song->GetFileType());
    // The version follows the eight bytes of magic and the 0x1A, low byte first.
    EXPECT_EQ(0x0200, image[9] | (image[10] << 8));

    CSeq::FileResult result;
    SongHolder loaded(Load(image, &result));
    ASSERT_EQ(CSeq::Ok, result);
    EXPECT_EQ(CSeq::WorkFileV2, loaded->GetFileType());
    CTrack* read = nullptr;
    ASSERT_TRUE(loaded->GetTracks()->Lookup(3, &read));
    ASSERT_EQ(1, read->GetStreams()->GetCount());
    EXPECT_EQ((std::vector<long>{0, 1, 50, 100, 101}), TestEvents::TimesOf(read->GetStreams()->GetAt(0)));
}

// 29999 notes and a parameter change make 30000 events and go into record 18, while 30000 plain
// notes stay in record 2. The count alone therefore does not decide. A single text is enough to
// rule out record 2 whatever the count.
TEST(WorkFileOlderWriter, EventsThatCannotBePackedGoIntoRecord18)
{
    const struct
    {
        const char* what;
        int notes;
        bool rpn;
        bool text;
        int record;
    } cases[] = {
        {"notes", 29999, false, false, 2},
        {"a text", 1, false, true, 18},
        {"30000 with a parameter change", 29999, true, false, 18},
        {"30000 without", 30000, false, false, 2},
    };
    for (const auto& c : cases)
    {
        SongHolder song(OlderSong());
        CTrack* track = CTrack::Create(song.song, 1);
        CStream* stream = NewClip(track, c.notes);
        if (c.rpn)
            stream->Append(CEvent(CEvent::RPN, 1, 2));
        if (c.text)
            stream->Append(CEvent(CEvent::Text, "words"));
        const Bytes image = Save(song.song);
        // Exactly one of the two records is expected in each case. A clip written in both would be
        // caught here even if it loaded with the right length.
        EXPECT_EQ(c.record == 2 ? 1u : 0u, Payloads(image, 2).size()) << c.what;
        EXPECT_EQ(c.record == 18 ? 1u : 0u, Payloads(image, 18).size()) << c.what;
        CSeq::FileResult result;
        SongHolder loaded(Load(image, &result));
        EXPECT_EQ(CSeq::Ok, result) << c.what;
        CTrack* read = nullptr;
        ASSERT_TRUE(loaded->GetTracks()->Lookup(1, &read));
        // Whichever record was used, no event may be lost, so the clip read back is as long as the
        // one that was saved.
        EXPECT_EQ(stream->GetLength(), read->GetStreams()->GetAt(0)->GetLength()) << c.what;
    }
}

TEST(WorkFileOlderWriter, NotationAndSystemExclusiveDataAreLeftOut)
{
    SongHolder song(OlderSong());
    CTrack* track = CTrack::Create(song.song, 1);
    CStream* stream = NewClip(track, 1);
    const uint8_t sysx[] = {0xF0, 0xF7};
    stream->Append(CEvent(CEvent::Expression, "pp"));
    stream->Append(CEvent(CEvent::Hairpin));
    stream->Append(CEvent(CEvent::Chord, "C"));
    stream->Append(CEvent(CEvent::SysxData, sysx, 2));
    stream->Append(CEvent(CEvent::Lyric, "la"));
    // The clip holds six events: the note and the five appended here. The note and the lyric are
    // the two that remain.
    const std::vector<Bytes> events = Payloads(Save(song.song), 18);
    ASSERT_EQ(1u, events.size());
    // The count is a 32-bit value at offset 2. If it gave the clip's six events, a reader would
    // look for four more than the record holds.
    EXPECT_EQ(2, Get32(events[0], 2)) << "the count of what was written";
}

TEST(WorkFileOlderWriter, BanksTakeTheFormTheirNumberPortAndLengthAllow)
{
    SongHolder song(OlderSong());
    // Bank 10 fits record 6. Each of the next three misses it for one reason: number 70 is too
    // high, 61441 bytes are too long, and port 2 has no place there. Bank 300 fits neither form
    // and is dropped, yet the save still reports Ok.
    AddBank(song.song, 10, 100, 0);
    AddBank(song.song, 70, 4, 0);
    AddBank(song.song, 11, 61441, 0);
    AddBank(song.song, 12, 4, 2);
    AddBank(song.song, 300, 4, 0);
    const Bytes image = Save(song.song);
    const std::vector<Record> records = Records(image);
    // Pairs of record id and bank number, in file order. Record 6 holds the number in one byte,
    // record 20 in two with the low byte first. Bank 70 was added before 11 and 12 but is expected
    // after them.
    std::vector<std::pair<int, int>> banks;
    for (const Record& r : records)
        if (r.id == 6)
            banks.push_back({6, r.payload[0]});
        else if (r.id == 20)
            banks.push_back({20, r.payload[0] | (r.payload[1] << 8)});
    EXPECT_EQ((std::vector<std::pair<int, int>>{{6, 10}, {20, 11}, {20, 12}, {20, 70}}), banks);

    CSeq::FileResult result;
    SongHolder loaded(Load(image, &result));
    EXPECT_EQ(CSeq::Ok, result);
    CSysxBank* bank = nullptr;
    ASSERT_TRUE(loaded->GetSysxBanks()->Lookup(12, &bank));
    EXPECT_EQ(2, bank->GetPort());
    ASSERT_TRUE(loaded->GetSysxBanks()->Lookup(11, &bank));
    EXPECT_EQ(61441u, bank->GetLength());
    // The null asks only whether the number is there, with no bank to hand back.
    EXPECT_FALSE(loaded->GetSysxBanks()->Lookup(300, nullptr));
}

TEST(WorkFileOlderWriter, TheSongRecordsOfTheOlderVersion)
{
    SongHolder song(OlderSong());
    CTrack* track = CTrack::Create(song.song, 1);
    // Beyond the range of 16 bits on purpose, so that the two forms in which the offset is stored
    // give different values.
    track->SetTimePlus(-40000);
    track->SetPatch(5);
    NewClip(track, 1);
    const Bytes image = Save(song.song);
    EXPECT_EQ((std::vector<int>{10, 3, 22, 28, 15, 5, 23, 11, 17, 16, 31, 1, 24, 2, 14, 9, 27, 29}), RecordIds(image));
    const std::vector<Bytes> offset16 = Payloads(image, 9);
    // The offset is at bytes 2 and 3, low byte first. Cutting -40000 to its low 16 bits would give
    // 25536, a shift in the other direction; the writer holds it at the lowest value instead.
    EXPECT_EQ(-32768, static_cast<int16_t>(offset16[0][2] | (offset16[0][3] << 8))) << "held to 16 bits";

    CSeq::FileResult result;
    SongHolder loaded(Load(image, &result));
    ASSERT_EQ(CSeq::Ok, result);
    CTrack* read = nullptr;
    ASSERT_TRUE(loaded->GetTracks()->Lookup(1, &read));
    // The full offset comes back, so the loader does not end up with the -32768 of record 9:
    // another record carries the whole value.
    EXPECT_EQ(-40000, read->GetTimePlus());
    EXPECT_EQ(5, read->GetPatch());
}
