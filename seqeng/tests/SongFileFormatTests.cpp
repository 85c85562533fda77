// CSeq::Load and CSeq::Save with MIDI files: detection hands Standard MIDI
// Files and RMID files to their reader, and Save writes by the file type the
// song was loaded as.
#include <gtest/gtest.h>

#include "SmfTestSupport.h"
#include "WorkFileImage.h"
#include "audio/engine/settings/StringPtrArray.h"

namespace
{
// One note of 60 ticks on channel 1 at tick 30, and a track name.
SmfTest::Bytes OneNoteTrack()
{
    using namespace SmfTest;
    // Event times are deltas from the event before, so the note-off written with 60 falls at tick
    // 90 and the note read back starts at 30 with a duration of 60.
    return Track(Cat({Meta(0, 3, "Piano"), Ev(30, {0x90, 60, 100}), Ev(60, {0x80, 60, 0})}));
}

struct LoadedFile
{
    const char* what;
    SmfTest::Bytes bytes;
    CSeq::FileType type;
};

// Each case pairs the bytes with the file type that Load must report. Format 2 is expected to come
// back as MidiFile1. The LIST chunk ahead of the data chunk makes the reader look past a chunk it
// does not need.
std::vector<LoadedFile> MidiFiles()
{
    using namespace SmfTest;
    const Bytes format0 = Cat({Header(0, 1, 120), OneNoteTrack()});
    const Bytes format1 = Format1(120, {Track({}), OneNoteTrack()});
    return {
        {"format 0", format0, CSeq::MidiFile0},
        {"format 1", format1, CSeq::MidiFile1},
        {"format 2", Cat({Header(2, 1, 120), OneNoteTrack()}), CSeq::MidiFile1},
        {"RMID of format 0", Riff(RiffChunk("data", format0)), CSeq::RiffMidi0},
        {"RMID of format 1 behind a LIST chunk", Riff(Cat({RiffChunk("LIST", Id("INFO")), RiffChunk("data", format1)})),
         CSeq::RiffMidi1},
    };
}

// The one note of the song, wherever the reader put it.
void ExpectTheOneNote(CSeq* song, const char* what)
{
    // The count covers every stream of every track and is checked after the loops. Without it a
    // song that lost its note would pass, because the checks inside the loops would not run.
    int notes = 0;
    for (int t = 0; t < song->GetTracks()->GetCount(); ++t)
    {
        CStreamPtrArray* streams = song->GetTracks()->GetAt(t)->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
        {
            for (int i = 0; i < streams->GetAt(s)->GetLength(); ++i)
            {
                const CEvent e = streams->GetAt(s)->GetAt(i);
                if (e.GetType() != CEvent::Note)
                    continue;
                ++notes;
                EXPECT_EQ(30, e.GetTime()) << what;
                EXPECT_EQ(60, e.GetKey()) << what;
                EXPECT_EQ(60, e.GetDur()) << what;
            }
        }
    }
    EXPECT_EQ(1, notes) << what;
}
}

// Loads bytes through CSeq::Load and checks the file type and the note.
static CSeq* LoadAs(const SmfTest::Bytes& bytes, CSeq::FileType type, const char* what)
{
    // The checks do not end the function, so the song is returned even after a mismatch. The
    // callers hand it to a SongHolder.
    CSeq::FileResult result;
    CSeq* song = WorkTest::Load(bytes, &result);
    EXPECT_EQ(CSeq::Ok, result) << what;
    EXPECT_EQ(type, song->GetFileType()) << what;
    ExpectTheOneNote(song, what);
    return song;
}

TEST(SongFileFormats, MidiFilesAreDetectedAndReadThroughLoad)
{
    SmfTest::SmfOptionsGuard options;
    SetSmfOptions(SmfTest::DefaultSmfOptions());
    for (const LoadedFile& c : MidiFiles())
        WorkTest::SongHolder song(LoadAs(c.bytes, c.type, c.what));
}

TEST(SongFileFormats, SaveWritesTheFormatTheSongWasLoadedAs)
{
    SmfTest::SmfOptionsGuard options;
    SetSmfOptions(SmfTest::DefaultSmfOptions());
    for (const LoadedFile& c : MidiFiles())
    {
        WorkTest::SongHolder song(LoadAs(c.bytes, c.type, c.what));
        // No file type is set between loading and saving, so Save has only the type that Load
        // stored.
        const WorkTest::Bytes saved = WorkTest::Save(song.song);
        const bool riff = c.type == CSeq::RiffMidi0 || c.type == CSeq::RiffMidi1;
        // The size has to be asserted first, because the next check reads four bytes through
        // iterators.
        ASSERT_GE(saved.size(), 4u) << c.what;
        EXPECT_EQ(riff ? "RIFF" : "MThd", std::string(saved.begin(), saved.begin() + 4)) << c.what;
        // MThd opens format 0 and format 1 alike, so only loading the saved bytes again tells the
        // two apart.
        WorkTest::SongHolder again(LoadAs(saved, c.type, c.what));
    }
}

TEST(SongFileFormats, AMidiFileHasNoAudioFileReferences)
{
    // Index 1 is the plain format 1 file, so a change to the order of MidiFiles changes what is
    // tested here.
    const SmfTest::Bytes file = MidiFiles()[1].bytes;
    ByteFile image(file);
    CSeq::CStringPtrArray paths;
    EXPECT_EQ(CSeq::BadFormat, CSeq::GetAudioFileReferences(image, paths, 1));
    EXPECT_EQ(0, paths.GetCount());
}
