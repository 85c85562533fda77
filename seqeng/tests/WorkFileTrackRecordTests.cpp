// Work files: the track records of both versions, read from generated images.
#include <gtest/gtest.h>

#include <string>

#include "WorkFileImage.h"
#include "audio/engine/transport/AudChannels.h"
#include "seqeng/model/tracks/PercLayout.h"
#include "seqeng/model/tracks/Track.h"

using namespace WorkTest;

namespace
{
// A track-properties record (36) of track 1 with the staff and port given.
Bytes TrackProps(int splitKey, int clef, int port)
{
    // The fields must stay in this order, since a record has no names in it. The first test reads
    // them back as bank 2, patch 5, volume 100, key offset -12, velocity offset 5, time offset
    // -30, then the split key, clef and port given, channel 3 and mute 1.
    return Image()
        .Record(36)
        .U16(1).Short("Piano").I16(2).I16(5).I16(100).I16(64).I8(-12).I8(5).I32(-30)
        .I8(splitKey).I8(clef).Short("").I8(port).I8(3).U8(1).U8(0)
        .End();
}
}

TEST(WorkFileTrackRecords, TrackPropertiesAreSetAndTheStaffFollowsTheSplitKey)
{
    const struct
    {
        // The first pair is what the record holds, the second what the loaded track must report.
        // With split key 0 the clef 2 comes back as written; with split key 60 the same clef 2
        // must read as -127.
        int splitKey, clef;
        int readSplit, readClef;
    } cases[] = {{0, 2, 0, 2}, {60, 2, 60, -127}};
    for (const auto& c : cases)
    {
        SongHolder song(LoadOk(TrackProps(c.splitKey, c.clef, 2)));
        CTrack* track = TrackOf(song.song, 1);
        // The checks after this one use the pointer, so a missing track has to end the test here.
        ASSERT_NE(nullptr, track);
        EXPECT_STREQ("Piano", track->GetName());
        EXPECT_EQ(2, track->GetBank());
        EXPECT_EQ(5, track->GetPatch());
        EXPECT_EQ(100, track->GetVolume());
        EXPECT_EQ(-12, track->GetKeyPlus());
        EXPECT_EQ(5, track->GetVelPlus());
        EXPECT_EQ(-30, track->GetTimePlus());
        EXPECT_EQ(2, track->GetPort());
        EXPECT_EQ(3, track->GetChan());
        EXPECT_EQ(1, track->GetIsMute());
        EXPECT_EQ(c.readSplit, track->GetStaveConfig().GetSplitKey());
        EXPECT_EQ(c.readClef, track->GetStaveConfig().GetClef());
    }
}

TEST(WorkFileTrackRecords, TheOlderRecordsJoinTheNamePiecesAndSetOneThingEach)
{
    // Track 4 is built up by several records, so their order counts: the 16-bit time offset of
    // record 9 comes before the 32-bit one of record 27. The value -50000 does not fit in 16 bits,
    // so it can come from record 27 alone. The last byte of record 1, 0x12, has two bits set, and
    // the track must read as both muted and archived.
    SongHolder song(LoadOk(Image(0x0200)
                               .Record(1).U16(4).Short("Bass").Short("Left").I8(9).I8(7).I8(-3).I8(1).U8(0x12)
                               .Record(30).U16(4).I16(3)
                               .Record(14).U16(4).I16(33)
                               .Record(9).U16(4).I16(-32768)
                               .Record(27).U16(4).I32(-50000)
                               .Record(19).U16(4).I16(90).I16(-1)
                               .Record(29).U16(4).I8(0).I8(1).Zeros(2)
                               .Record(1).U16(5).Short("").Short("Right").I8(0).I8(0).I8(0).I8(0).U8(0)
                               .Record(1).U16(6).Short("").Short("").I8(0).I8(0).I8(0).I8(0).U8(0)
                               .End()));
    CTrack* track = TrackOf(song.song, 4);
    ASSERT_NE(nullptr, track);
    // The separator appears when both name pieces have text. Track 5 has an empty first piece and
    // must read as "Right" with no separator, and track 6 has two empty pieces and must get an
    // empty name.
    EXPECT_STREQ("Bass | Left", track->GetName());
    EXPECT_EQ(9, track->GetChan());
    EXPECT_EQ(7, track->GetKeyPlus());
    EXPECT_EQ(-3, track->GetVelPlus());
    EXPECT_EQ(1, track->GetPort());
    EXPECT_EQ(1, track->GetIsMute());
    EXPECT_EQ(1, track->GetIsArchived());
    EXPECT_EQ(3, track->GetBank());
    EXPECT_EQ(33, track->GetPatch());
    EXPECT_EQ(-50000, track->GetTimePlus()) << "the 32-bit offset follows the 16-bit one";
    EXPECT_EQ(90, track->GetVolume());
    EXPECT_EQ(-1, track->GetPan());
    EXPECT_EQ(1, track->GetStaveConfig().GetClef());
    EXPECT_STREQ("Right", TrackOf(song.song, 5)->GetName());
    EXPECT_STREQ("", TrackOf(song.song, 6)->GetName());

    // Record 24 carries the name in one piece and must replace the "Bass | Left" that record 1
    // would give.
    SongHolder renamed(LoadOk(Image(0x0200)
                                  .Record(1).U16(4).Short("Bass").Short("Left").I8(0).I8(0).I8(0).I8(0).U8(0)
                                  .Record(24).U16(4).Short("Bass Left")
                                  .End()));
    EXPECT_STREQ("Bass Left", TrackOf(renamed.song, 4)->GetName());
}

TEST(WorkFileTrackRecords, TheOlderNameIsWrittenInTwoPiecesAndWhole)
{
    SongHolder song(CSeq::Create());
    // The file type decides which records Save writes, so it has to be set before the save.
    song->SetFileType(CSeq::WorkFileV2);
    CTrack* track = CTrack::Create(song.song, 2);
    // The name has 29 characters, more than one piece of 15 holds, so the second piece takes the
    // other 14.
    const std::string name = "A very long track name indeed";
    track->SetName(name.c_str());
    track->SetPort(20);
    const Bytes image = Save(song.song);
    const std::vector<Bytes> props = Payloads(image, 1);
    ASSERT_EQ(1u, props.size());
    const Bytes& p = props[0];
    // The payload starts with the two bytes of the track number. The first piece has its length at
    // 2 and its text at 3 to 17, the second its length at 18 and its text at 19 to 32. Channel,
    // key and velocity offsets fill 33 to 35, which puts the port at 36.
    EXPECT_EQ(15, p[2]);
    EXPECT_EQ(name.substr(0, 15), std::string(p.begin() + 3, p.begin() + 18));
    EXPECT_EQ(14, p[18]);
    EXPECT_EQ(name.substr(15), std::string(p.begin() + 19, p.begin() + 33));
    EXPECT_EQ(4, p[36]) << "port 20 as the older version keeps it";

    SongHolder loaded(LoadOk(image));
    EXPECT_STREQ(name.c_str(), TrackOf(loaded.song, 2)->GetName()) << "record 24 follows with the whole name";
}

TEST(WorkFileTrackRecords, LayoutAndBankSelectMethod)
{
    SongHolder song(CSeq::Create());
    CTrack* track = CTrack::Create(song.song, 10);
    CPercLayout* layout = CPercLayout::Create();
    layout->SetMapping(36, 64, 1, 2, 1);
    track->SetPercLayout(layout);
    track->SetBankSelectMethod(2);
    const Bytes image = Save(song.song);
    EXPECT_EQ(1u, Payloads(image, 50).size());
    SongHolder loaded(LoadOk(image));
    CTrack* read = TrackOf(loaded.song, 10);
    ASSERT_NE(nullptr, read->GetPercLayout());
    int head = 0;
    // The display pitch 64 and the head 1 are the second and third values given to SetMapping for
    // pitch 36. The two null outputs are left out of the comparison.
    EXPECT_EQ(64, read->GetPercLayout()->GetDisplayPitch(36, &head, nullptr, nullptr));
    EXPECT_EQ(1, head);
    EXPECT_EQ(2, read->GetBankSelectMethod());

    CSeq::FileResult result;
    // Load hands back the result where LoadOk expects success, so a refused file can be checked.
    // The pitch 200 in the layout is what must make it fail.
    SongHolder bad(Load(Image().Record(50).U16(1).U8(58).U32(0).U16(1).U8(200).U32(0).End(), &result));
    EXPECT_EQ(CSeq::BadData, result) << "a real pitch above 127";
}

// A song opened where there is no audio output keeps its audio tracks as
// audio tracks, and saving it writes their ports back unchanged.
TEST(WorkFileTrackRecords, WithoutAudioOutputsAnAudioTrackKeepsItsPort)
{
    // The case is about a machine without audio outputs, so the test stops if there are some.
    ASSERT_EQ(0, CAudChannels::GetOutputCount());
    for (int port : {-1, -2, -3})
    {
        SongHolder song(LoadOk(TrackProps(0, 0, port)));
        EXPECT_EQ(port, TrackOf(song.song, 1)->GetPort()) << port;
    }
}
