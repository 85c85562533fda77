// RIFF RMID files read around the MIDI file they hold.
#include "SmfTestSupport.h"

using namespace SmfTest;

namespace
{
class SmfRmidReader : public SmfSongTest
{
};

// Midi0 and Midi1 differ only in the format number of the header, so the file type a row expects
// follows from which one it wraps. Each is 30 bytes: a 14-byte header and a 16-byte track with one
// note-on.
const Bytes Midi0 = Cat({Header(0, 1, 96), Track(Ev(0, {0x90, 60, 100}))});
const Bytes Midi1 = Cat({Header(1, 1, 96), Track(Ev(0, {0x90, 60, 100}))});
}

TEST_F(SmfRmidReader, FormsAndTheirResults)
{
    // The title is five bytes with its terminating zero, so a chunk of odd length lies inside the
    // list too.
    const Bytes info = RiffChunk("LIST", Cat({Id("INFO"), RiffChunk("INAM", {'S', 'o', 'n', 'g', 0})}));
    const struct
    {
        // In the rows below, the extra zero makes 31 bytes of Midi1's 30, while a data length of
        // 190 with only 30 bytes behind it must give ReadError.
        const char* name;
        Bytes file;
        CSeq::FileResult result;
        CSeq::FileType type;
        size_t notes;
    } cases[] = {
        {"format 0", Riff(RiffChunk("data", Midi0)), CSeq::Ok, CSeq::RiffMidi0, 1},
        {"format 1 after a LIST chunk", Riff(Cat({info, RiffChunk("data", Midi1)})), CSeq::Ok, CSeq::RiffMidi1, 1},
        {"odd data with its pad byte, then a chunk",
         Riff(Cat({RiffChunk("data", Cat({Midi1, {0x00}})), info})), CSeq::Ok, CSeq::RiffMidi1, 1},
        {"128 bytes before the MIDI header", Riff(RiffChunk("data", Cat({Bytes(128, 0), Midi0}))), CSeq::Ok,
         CSeq::RiffMidi0, 1},
        {"no data chunk", Riff(info), CSeq::Ok, CSeq::RiffMidi0, 0},
        {"not RMID", Cat({Id("RIFF"), LE32(4), Id("WAVE")}), CSeq::BadFormat, CSeq::RiffMidi0, 0},
        {"not RIFF", Midi0, CSeq::BadFormat, CSeq::RiffMidi0, 0},
        {"data longer than the file", Cat({Id("RIFF"), LE32(200), Id("RMID"), Id("data"), LE32(190), Midi0}),
         CSeq::ReadError, CSeq::RiffMidi0, 0},
        {"a chunk cut short", Riff(Cat({RiffChunk("data", Midi0), Id("LIST"), LE32(40), Id("INFO")})),
         CSeq::ReadError, CSeq::MidiFile0, 1},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.result, ReadRiff(c.file)) << c.name;
        EXPECT_EQ(c.type, song->GetFileType()) << c.name;
        // The count is compared only after an Ok read that expects notes; the RMID without a data
        // chunk succeeds with none.
        if (c.result == CSeq::Ok && c.notes)
        {
            EXPECT_EQ(c.notes, EventsOf(0).size()) << c.name;
        }
    }
}
