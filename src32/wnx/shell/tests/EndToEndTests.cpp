// The program as a user drives it: the application starts in the test
// process on the real engine (its MIDI port 0 is the capture port "VLW
// Capture 1"), File > Open reads a small MIDI file through the file dialog,
// Space plays it, its notes reach the port at their times, Realtime > Play
// stops it, and Save As writes it as a work file and as a MIDI file that
// each open again with the same notes.
#include "src32/wnx/shell/tests/ApplicationFixture.h"
#include "src32/wnx/shell/tests/SongNotes.h"

#include <iterator>

#include "seqeng/model/maps/TempoMap.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// Format 1 at 480 ticks a quarter and 240 beats a minute (a quarter is
// 250 ms): three short notes on channel 1, one short and one long note on
// channel 2. The long note still sounds when the test stops the song.
const unsigned char kTwoChannelSong[] = {
    'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 3, 0x01, 0xE0,
    'M', 'T', 'r', 'k', 0, 0, 0, 11,
    0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, // 250000 us a quarter
    0x00, 0xFF, 0x2F, 0x00,
    'M', 'T', 'r', 'k', 0, 0, 0, 30,
    0x00, 0x90, 60, 100,       // 0: C4
    0x78, 0x80, 60, 0,         // 120
    0x82, 0x68, 0x90, 64, 100, // 480: E4
    0x78, 0x80, 64, 0,         // 600
    0x82, 0x68, 0x90, 67, 100, // 960: G4
    0x78, 0x80, 67, 0,         // 1080
    0x00, 0xFF, 0x2F, 0x00,
    'M', 'T', 'r', 'k', 0, 0, 0, 23,
    0x81, 0x70, 0x91, 48, 100, // 240: C3
    0x78, 0x81, 48, 0,         // 360
    0x82, 0x68, 0x91, 50, 100, // 720: D3, held
    0xBC, 0x00, 0x81, 50, 0,   // 8400
    0x00, 0xFF, 0x2F, 0x00};

bool IsNoteMessage(DWORD message)
{
    const DWORD status = message & 0xF0;
    return status == 0x80 || status == 0x90;
}

class EndToEnd : public ApplicationFixture
{
protected:
    // The note messages port 0 received, timed from the core's start.
    std::vector<Timed> PlayedNotes() const
    {
        std::vector<Timed> notes;
        for (const Timed& t : Shorts(*m_first))
            if (IsNoteMessage(t.message))
                notes.push_back(t);
        return notes;
    }

};

TEST_F(EndToEnd, OpenPlayStopSaveAsWorkAndMidiFileAndReopen)
{
    const std::string original =
        WriteFile("song.mid", std::vector<unsigned char>(std::begin(kTwoChannelSong), std::end(kTwoChannelSong)));

    ASSERT_NO_FATAL_FAILURE(OpenThroughDialog(original));
    ASSERT_EQ(480, CurrentSeq->GetPPQ());
    const int bpm = CurrentSeq->GetTempoMap()->GetAt(0).GetBPM();
    ASSERT_EQ(24000, bpm);
    const std::vector<SongNote> notes = SongNotes(CurrentSeq);
    const std::vector<SongNote> expectedNotes = {{0, 0, 60, 100, 120},   {240, 1, 48, 100, 120},
                                             {480, 0, 64, 100, 120}, {720, 1, 50, 100, 7680},
                                             {960, 0, 67, 100, 120}};
    ASSERT_EQ(expectedNotes, notes);
    CSeqOutputProps props = *CurrentSeq->GetOutputProps();
    props.m_bZeroCtrlsOnStop = 0;
    CurrentSeq->SetOutputProps(props);
    m_first->Clear();
    m_second->Clear();

    // Space plays: the program's accelerator turns the key into Play.
    ::PostMessageA(FrameWindow, WM_KEYDOWN, VK_SPACE, 0x00390001);
    ASSERT_TRUE(RunUntil([] { return g_bPlaying != 0; })) << "Space did not start playback";
    NoteClockOrigin();
    const auto ms = [&](long tick) { return tick * 6000000.0 / bpm / 480; };
    const std::vector<Timed> expected = {
        {NoteOnMessage(60), ms(0)},     {NoteOffMessage(60), ms(120)},     {NoteOnMessage(48, 1), ms(240)},
        {NoteOffMessage(48, 1), ms(360)}, {NoteOnMessage(64), ms(480)},    {NoteOffMessage(64), ms(600)},
        {NoteOnMessage(50, 1), ms(720)}, {NoteOnMessage(67), ms(960)},     {NoteOffMessage(67), ms(1080)}};
    ASSERT_TRUE(RunUntil([&] { return PlayedNotes().size() >= expected.size(); }))
        << PlayedNotes().size() << " note messages arrived";
    EXPECT_EQ(1, g_bPlaying) << "the held note keeps the song playing";
    EXPECT_FALSE(vlwtest::SaveWindowShot(FrameWindow, L"end-to-end-playing").empty());
    ExpectPlayedAtTimes(PlayedNotes(), expected);
    EXPECT_TRUE(Shorts(*m_second).empty()) << "every track plays on port 0";

    // Realtime > Play while playing stops; the held note is let go.
    ::SendMessageA(FrameWindow, WM_COMMAND, CMD_PLAY, 0);
    EXPECT_EQ(0, g_bPlaying);
    EXPECT_TRUE(RunUntil([&] {
        for (const Timed& t : Shorts(*m_first))
            if (t.message == NoteOffMessage(50, 1) || t.message == 0x007BB1u)
                return true;
        return false;
    }, 3000)) << "the held note still sounds after Stop";
    ExpectPlayedAtTimes(PlayedNotes(), expected);

    // Save As a work file and as a MIDI file: each opens with the same notes.
    ASSERT_NO_FATAL_FAILURE(SaveAsThroughDialog(Path("as work.wrk")));
    EXPECT_EQ(CSeq::WorkFile, CurrentSeq->GetFileType());
    ASSERT_NO_FATAL_FAILURE(SaveAsThroughDialog(Path("as midi.mid")));
    EXPECT_EQ(CSeq::MidiFile0, CurrentSeq->GetFileType());
    for (const char* name : {"as work.wrk", "as midi.mid"})
    {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(OpenThroughDialog(Path(name)));
        EXPECT_EQ(480, CurrentSeq->GetPPQ());
        EXPECT_EQ(bpm, CurrentSeq->GetTempoMap()->GetAt(0).GetBPM());
        EXPECT_EQ(expectedNotes, SongNotes(CurrentSeq));
    }
    for (const Box& box : s_boxes)
        ADD_FAILURE() << "message: " << box.text;
}

} // namespace
