// Work files: what a save does when it cannot write, and with a file type it
// does not know.
#include <gtest/gtest.h>

#include "EventTestValues.h"
#include "WorkFileImage.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/model/tracks/Track.h"

using namespace WorkTest;

namespace
{
// A song of some tracks, clips, a bank and a marker.
CSeq* SomeSong()
{
    CSeq* song = CSeq::Create();
    *song->GetCommentsString() = "notes";
    song->GetMarkerMap()->Add(CMarker(960, 0, "B"));
    CSysxBank* bank = CSysxBank::Create(song, 2);
    // A whole message from 0xF0 to 0xF7, the shortest with something between the two.
    const uint8_t message[] = {0xF0, 0x01, 0xF7};
    bank->AppendData(message, sizeof message);
    for (int t = 1; t <= 3; ++t)
    {
        CTrack* track = CTrack::Create(song, t);
        track->SetName("track");
        CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
        for (long time = 0; time < 2000; time += 100)
            stream->Append(TestEvents::NoteAt(time, 40 + t));
        // In the older form a text sends the clip to record 18, so the two file types are cut
        // short in different event records.
        CEvent text(CEvent::Text, "cue");
        text.SetTime(2000);
        stream->Append(text);
    }
    return song;
}
}

TEST(WorkFileSave, AWriteThatComesShortFailsTheSaveWhereverItHappens)
{
    for (CSeq::FileType type : {CSeq::WorkFile, CSeq::WorkFileV2})
    {
        SongHolder song(SomeSong());
        song->SetFileType(type);
        const Bytes whole = Save(song.song);
        // Every length from 0 to one byte less than the whole is tried, so the cut falls once in
        // each byte of the header, the records and the end record. A write whose result went
        // unchecked would return Ok at some limit.
        for (long limit = 0; limit < static_cast<long>(whole.size()); ++limit)
        {
            ByteFile file;
            file.writeLimit = limit;
            ASSERT_EQ(CSeq::WriteError, song->Save(file)) << type << " cut at " << limit;
            ASSERT_LE(static_cast<long>(file.data.size()), limit);
        }
        // A limit of exactly the full size must succeed. The equal bytes also show that the many
        // failed saves before it left the song unchanged.
        ByteFile exact;
        exact.writeLimit = static_cast<long>(whole.size());
        EXPECT_EQ(CSeq::Ok, song->Save(exact));
        EXPECT_EQ(whole, exact.data);
    }
}

TEST(WorkFileSave, AFileTypeNoWriterKnowsWritesNothing)
{
    SongHolder song(CSeq::Create());
    // The cast gives a value that has no writer. The type has to be checked before the header goes
    // out, or the file would not stay empty.
    song->SetFileType(static_cast<CSeq::FileType>(6));
    ByteFile file;
    EXPECT_EQ(CSeq::BadFormat, song->Save(file));
    EXPECT_TRUE(file.data.empty());
}
