// Damaged and hostile MIDI and RMID files: every truncation of the fixture
// files is refused with an error, files with bytes flipped load or are
// refused without a crash, and lengths that claim more than the file holds
// are refused before anything is allocated.
#include "SmfTestSupport.h"

#include "seqeng/model/sysx/SysxBank.h"

using namespace SmfTest;

namespace
{
// A song with every kind of item the reader meets, written by the writer.
Bytes WrittenFixture(int format, bool rmid)
{
    CSeq* song = CSeq::Create();
    *song->GetTitleString() = "Fixture";
    *song->GetCommentsString() = "One\r\nTwo";
    CStream* stream = CStream::Create(CTrack::Create(song, 1), 1, CStream::RecordInTrack);
    CTrack* track = stream->GetParentTrack();
    track->SetPatch(3);
    track->SetVolume(80);
    for (int i = 0; i < 12; ++i)
    {
        CEvent note(CEvent::Note);
        note.SetMidiChan(i % 3);
        note.SetKey(50 + i);
        note.SetDur(30);
        note.SetTime(i * 20);
        stream->InsertAt(stream->GetLength(), note);
    }
    CEvent lyric(CEvent::Lyric, "la-");
    lyric.SetTime(250);
    stream->InsertAt(stream->GetLength(), lyric);
    CEvent rpn(CEvent::RPN, 0, 300);
    rpn.SetTime(260);
    stream->InsertAt(stream->GetLength(), rpn);
    CSysxBank* bank = CSysxBank::Create(song, 0);
    const BYTE gmOn[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    bank->AppendData(gmOn, sizeof gmOn);
    bank->SetIsAutoSend(1);
    ByteFile file;
    CSeq::FileResult result = CSeq::Ok;
    if (rmid)
        WriteRmid(file, song, format, result);
    else if (format == 0)
        WriteSmf0(file, song, result);
    else
        WriteSmf1(file, song, result);
    EXPECT_EQ(CSeq::Ok, result);
    CSeq::Destroy(song);
    return file.data;
}

// A file of the things the writer never makes: running status after metas,
// packets, escapes, a chunk without end-of-track, a foreign chunk.
Bytes HandMadeFixture()
{
    return Cat({Header(1, 2, 96), Id("XFIH"), BE32(2), {1, 2},
                Track(Cat({Ev(0, {0x90, 60, 100}), Meta(0, 0x01, "text"), Ev(5, {62, 90}), Sysx(5, {0x43, 0x10}),
                           Sysx(0, {0x01, 0xF7}, 0xF7), Sysx(5, {0xF8}, 0xF7), Ev(5, {0x80, 60, 0}),
                           Ev(0, {0x90, 62, 0}), Meta(0, 0x05, "word")})),
                Track(Cat({Ev(0, {0xC1, 5}), Ev(0, {0x91, 40, 1}), Ev(10, {0x81, 40, 0})}), false)});
}

CSeq::FileResult Load(const Bytes& bytes, bool rmid)
{
    CSeq* song = CSeq::Create();
    ByteFile file(bytes);
    CSeq::FileResult result = CSeq::Ok;
    if (rmid)
        ReadRmid(file, song, result);
    else
        ReadSmf(file, song, result);
    CSeq::Destroy(song);
    return result;
}

class SmfDamagedFiles : public SmfSongTest
{
};
}

TEST_F(SmfDamagedFiles, TruncatedAndFlippedFilesGiveResultsNotCrashes)
{
    const struct
    {
        const char* name;
        Bytes file;
        bool rmid;
    } fixtures[] = {
        {"written format 0", WrittenFixture(0, false), false},
        {"written format 1", WrittenFixture(1, false), false},
        {"written RMID", WrittenFixture(1, true), true},
        {"hand-made", HandMadeFixture(), false},
    };
    for (const auto& f : fixtures)
    {
        ASSERT_EQ(CSeq::Ok, Load(f.file, f.rmid)) << f.name;
        for (size_t length = 0; length < f.file.size(); ++length)
        {
            const CSeq::FileResult result = Load(Bytes(f.file.begin(), f.file.begin() + length), f.rmid);
            EXPECT_NE(CSeq::Ok, result) << f.name << " cut to " << length;
        }
        // Bytes flipped at places a fixed generator picks: any result but
        // a crash, a hang or a huge block.
        uint32_t state = 12345;
        auto next = [&state] {
            state = state * 1103515245u + 12345u;
            return state >> 8;
        };
        for (int variant = 0; variant < 500; ++variant)
        {
            Bytes damaged = f.file;
            const int flips = 1 + next() % 4;
            for (int i = 0; i < flips; ++i)
                damaged[next() % damaged.size()] ^= static_cast<uint8_t>(1 + next() % 255);
            const CSeq::FileResult result = Load(damaged, f.rmid);
            EXPECT_TRUE(result >= CSeq::OutOfMemory && result <= CSeq::Ok) << f.name << " variant " << variant;
        }
    }
}

TEST_F(SmfDamagedFiles, LengthsBeyondTheFileAreRefused)
{
    const Bytes huge = VarLen(0x0FFFFFFF);
    const struct
    {
        const char* name;
        Bytes file;
        bool rmid;
        CSeq::FileResult result;
    } cases[] = {
        {"system-exclusive length", Cat({Header(0, 1, 96), Track(Cat({{0x00, 0xF0}, huge, {0x01, 0xF7}}))}), false,
         CSeq::ReadError},
        {"packet length", Cat({Header(0, 1, 96), Track(Cat({{0x00, 0xF7}, huge, {0x01}}))}), false, CSeq::ReadError},
        {"text length", Cat({Header(0, 1, 96), Track(Cat({{0x00, 0xFF, 0x01}, huge, {'a'}}))}), false,
         CSeq::ReadError},
        {"unknown meta length", Cat({Header(0, 1, 96), Track(Cat({{0x00, 0xFF, 0x60}, huge}))}), false,
         CSeq::ReadError},
        {"a variable length of five bytes", Cat({Header(0, 1, 96), Track({0x80, 0x80, 0x80, 0x80, 0x00, 0x90, 1, 1})}),
         false, CSeq::ReadError},
        {"track chunk length", Cat({Header(0, 1, 96), Id("MTrk"), BE32(0xFFFFFFF0), {0x00, 0x90, 60, 100}}), false,
         CSeq::ReadError},
        {"header length", Cat({Id("MThd"), BE32(0x7FFFFFFF), {0, 0, 0, 1, 0, 96}}), false, CSeq::ReadError},
        {"chunk count", Cat({Header(1, 65535, 96), Track({})}), false, CSeq::ReadError},
        {"RIFF data size", Cat({Id("RIFF"), LE32(0xFFFFFFF0), Id("RMID"), Id("data"), LE32(0xFFFFFFE0), Header(0, 1, 96)}),
         true, CSeq::ReadError},
        {"RIFF chunk size", Riff(Cat({Id("LIST"), LE32(0x7FFFFFFF), Id("INFO")})), true, CSeq::ReadError},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, Load(c.file, c.rmid)) << c.name;
}

// After bytes that no message frames (a data byte before any status, a
// system-common byte) the reader cannot know where the next event starts.
// A chunk that then still ends with its end-of-track event at its stated
// length was read in step, and the stray byte is passed over. One that does
// not was read out of step: it is refused, rather than read as other notes
// than the file holds, or none (two stray data bytes emptied a song).
TEST_F(SmfDamagedFiles, AChunkReadOutOfStepAfterStrayBytesIsRefused)
{
    const Bytes note = {0x00, 0x90, 0x3E, 0x64, 0x78, 0x3E, 0x00}; // a note of 120 ticks
    const struct
    {
        const char* name;
        Bytes file;
        CSeq::FileResult result;
    } cases[] = {
        {"a note's two data bytes before any status", Cat({Header(0, 1, 96), Track(Cat({{0x00, 0x3C, 0x64}, note}))}),
         CSeq::ReadError},
        {"the same in the second chunk of format 1",
         Format1(96, {Track(note), Track(Cat({{0x00, 0x3C, 0x64}, note}))}), CSeq::ReadError},
        {"a song select with its data byte", Cat({Header(0, 1, 96), Track(Cat({{0x00, 0xF3, 0x05}, note}))}),
         CSeq::ReadError},
        {"a lone data byte, the chunk without its end-of-track event",
         Cat({Header(0, 1, 96), Track(Cat({{0x00, 0x3C}, note}), false)}), CSeq::ReadError},
        {"a lone data byte before any status", Cat({Header(0, 1, 96), Track(Cat({{0x00, 0x3C}, note}))}), CSeq::Ok},
        {"a real-time byte", Cat({Header(0, 1, 96), Track(Cat({{0x00, 0xF8}, note}))}), CSeq::Ok},
        {"a chunk without its end-of-track event and no stray byte", Cat({Header(0, 1, 96), Track(note, false)}),
         CSeq::Ok},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(c.result, Read(c.file)) << c.name;
        if (c.result != CSeq::Ok)
            continue;
        const std::vector<CEvent> events = EventsOf(0);
        ASSERT_EQ(1u, events.size()) << c.name;
        EXPECT_EQ(CEvent::Note, events[0].GetType()) << c.name;
        EXPECT_EQ(0x3E, events[0].GetKey()) << c.name;
        EXPECT_EQ(120 * song->GetPPQ() / 96, events[0].GetDur()) << c.name;
    }
}
