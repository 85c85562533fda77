// Songs saved, reopened and saved again: one round reaches a fixed point,
// in MIDI files and in work files, and the tracks show the values the file
// sets. The file is shaped like the ones musicians exchange: several tracks
// with their set-up controllers at tick 0, program changes with bank
// selects in the middle of the song while other notes sound, no title.
#include "SmfTestSupport.h"

#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

using namespace SmfTest;

namespace
{
Bytes SetUpSong()
{
    const Bytes conductor = Cat({Ev(0, {0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08}),
                                 Ev(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20})});
    // Piano on channel 0: bank, program, volume, pan and reverb at tick 0;
    // a bank and program change at 960 while the bass note sounds.
    const Bytes piano = Cat({Meta(0, 3, "Piano"), Ev(0, {0xB0, 0, 0}), Ev(0, {0xB0, 32, 0}), Ev(0, {0xC0, 0}),
                             Ev(0, {0xB0, 7, 100}), Ev(0, {0xB0, 10, 40}), Ev(0, {0xB0, 91, 30}),
                             Ev(0, {0x90, 60, 90}), Ev(240, {0x80, 60, 0}), Ev(720, {0xB0, 0, 1}),
                             Ev(0, {0xC0, 5}), Ev(0, {0x90, 62, 90}), Ev(240, {0x80, 62, 0}),
                             Ev(720, {0xB0, 0, 0}), Ev(0, {0xB0, 32, 8}), Ev(0, {0xC0, 6}), Ev(0, {0x90, 64, 90}),
                             Ev(240, {0x80, 64, 0})});
    // Bass on channel 1: program, volume and pan at tick 0, one long note.
    const Bytes bass = Cat({Meta(0, 3, "Bass"), Ev(0, {0xC1, 33}), Ev(0, {0xB1, 7, 120}), Ev(0, {0xB1, 10, 64}),
                            Ev(480, {0x91, 40, 100}), Ev(1920, {0x81, 40, 0})});
    // Drums on channel 9: a volume only.
    const Bytes drums = Cat({Meta(0, 3, "Drums"), Ev(0, {0xB9, 7, 127}), Ev(0, {0x99, 36, 100}),
                             Ev(120, {0x89, 36, 0}), Ev(360, {0x99, 38, 100}), Ev(120, {0x89, 38, 0})});
    return Format1(480, {Track(conductor), Track(piano), Track(bass), Track(drums)});
}

class SongFileRoundTrip : public SmfSongTest
{
protected:
    Bytes Save(CSeq* from, CSeq::FileType type)
    {
        from->SetFileType(type);
        ByteFile file;
        EXPECT_EQ(CSeq::Ok, from->Save(file));
        return file.data;
    }
    CSeq* Open(const Bytes& bytes)
    {
        CSeq* opened = CSeq::Create();
        ByteFile file(bytes);
        const CSeq::FileResult result = opened->Load(file, "");
        EXPECT_EQ(CSeq::Ok, result);
        return opened;
    }
    static const CTrack* Named(CSeq* in, const char* name)
    {
        const CIntToTrackPtrDict* tracks = in->GetTracks();
        for (int i = 0; i < tracks->GetCount(); ++i)
            if (tracks->GetAt(i)->GetName() && std::string(tracks->GetAt(i)->GetName()) == name)
                return tracks->GetAt(i);
        return nullptr;
    }
};

TEST_F(SongFileRoundTrip, ASavedAndReopenedSongSavesAsTheSameFile)
{
    for (CSeq::FileType type : {CSeq::MidiFile1, CSeq::MidiFile0, CSeq::WorkFile})
    {
        SCOPED_TRACE(static_cast<int>(type));
        ASSERT_EQ(CSeq::Ok, Read(SetUpSong()));
        const Bytes first = Save(song, type);
        CSeq* reopened = Open(first);
        const Bytes second = Save(reopened, type);
        CSeq* again = Open(second);
        const Bytes third = Save(again, type);
        EXPECT_TRUE(first == second) << "the first save changed on reopening";
        EXPECT_TRUE(second == third) << "the second save changed on reopening";
        CSeq::Destroy(reopened);
        CSeq::Destroy(again);
    }
}

TEST_F(SongFileRoundTrip, TheTracksShowTheValuesTheFileSets)
{
    ASSERT_EQ(CSeq::Ok, Read(SetUpSong()));
    CSeq* reopened = Open(Save(song, CSeq::MidiFile1));
    for (CSeq* s : {song, reopened})
    {
        SCOPED_TRACE(s == song ? "as read" : "saved and reopened");
        const struct
        {
            const char* name;
            int patch;
            int bank;
            int volume;
            int pan;
        } expected[] = {{"Piano", 0, 0, 100, 40}, {"Bass", 33, -1, 120, 64}, {"Drums", -1, -1, 127, -1}};
        for (const auto& e : expected)
        {
            SCOPED_TRACE(e.name);
            const CTrack* track = Named(s, e.name);
            ASSERT_NE(track, nullptr);
            EXPECT_EQ(e.patch, track->GetPatch());
            EXPECT_EQ(e.bank, track->GetBank());
            EXPECT_EQ(e.volume, track->GetVolume());
            EXPECT_EQ(e.pan, track->GetPan());
            EXPECT_FALSE(track->GetIsMute());
        }
        EXPECT_STREQ("", *s->GetTitleString());
    }
    CSeq::Destroy(reopened);
}

TEST_F(SongFileRoundTrip, ATrackRemovedStaysRemovedInTheReopenedWorkFile)
{
    ASSERT_EQ(CSeq::Ok, Read(SetUpSong()));
    const int before = song->GetTracks()->GetCount();
    CTrack::Destroy(const_cast<CTrack*>(Named(song, "Bass")));
    CSeq* reopened = Open(Save(song, CSeq::WorkFile));
    EXPECT_EQ(before - 1, reopened->GetTracks()->GetCount());
    EXPECT_EQ(nullptr, Named(reopened, "Bass"));
    CSeq::Destroy(reopened);
}
} // namespace
