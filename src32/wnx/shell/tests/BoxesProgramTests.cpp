// Boxes of the running program answered as a person answers them, with
// keys and clicks through the X server: Return in the Tempo and Transpose
// boxes presses OK, and a click on the Tempo box's OK where the box lies
// over the control bar's Loop button presses OK and leaves Loop alone.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/kscape/tests/XdoInput.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/controlbar/ControlBarLayout.h"
#include "src32/wnx/shell/tests/BoxClick.h"
#include "src32/wnx/shell/tests/ProgramWindows.h"
#include "src32/wnx/shell/tests/RunningProgram.h"

namespace {

// The keys of the song's notes, in order, and its first tempo (hundredths
// of a beat a minute).
struct SongNotesAndTempo
{
    std::vector<int> keys;
    int tempo = 0;
};

SongNotesAndTempo NotesAndTempoOf(const CSeq* song)
{
    SongNotesAndTempo read;
    read.tempo = song->GetTempoMap()->GetAt(0).GetBPM();
    CTrack* track = nullptr;
    if (!song->GetTracks()->Lookup(1, &track))
        return read;
    CStreamPtrArray* streams = track->GetStreams();
    for (int s = 0; s < streams->GetCount(); ++s)
        for (int i = 0; i < streams->GetAt(s)->GetLength(); ++i)
        {
            const CEvent event = streams->GetAt(s)->GetAt(i);
            if (event.GetType() == CEvent::Note)
                read.keys.push_back(event.GetKey());
        }
    return read;
}

class BoxesProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!XdoAvailable())
            GTEST_SKIP() << "no xdotool: the boxes are answered through the X server";
        ASSERT_TRUE(m_program.Start(QuarterNotesSong("nxboxes")));
        ASSERT_TRUE(m_program.WaitFor([&] {
            m_bar = FindProgramWindows(m_program.ProcessId()).controlBar;
            return m_bar != nullptr;
        })) << "no control bar";
        // The pointer rests away from the frame until a test moves it.
        kscape_test::Xdo("mousemove 1000 740");
    }

    // Posts the command and waits for the box of that caption it shows;
    // null when none does.
    HWND OpenBox(UINT command, const char* caption)
    {
        ::PostMessageA(m_program.Frame(), WM_COMMAND, command, 0);
        return m_program.DialogCalled(caption);
    }

    bool Closed(HWND box)
    {
        return m_program.WaitFor([&] { return !::IsWindow(box) || !::IsWindowVisible(box); });
    }

    // Has the program handle what was waiting for it: each message sent is
    // handled where it takes its next message.
    void LetTheProgramCatchUp()
    {
        for (int turn = 0; turn < 4; ++turn)
        {
            DWORD_PTR answer = 0;
            ::SendMessageTimeoutA(m_bar, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);
        }
    }

    bool LoopChecked() { return ::SendMessageA(::GetDlgItem(m_bar, CB_LOOP), BM_GETCHECK, 0, 0) == BST_CHECKED; }

    RunningProgram m_program;
    HWND m_bar = nullptr;
};

TEST_F(BoxesProgram, ReturnInTheTempoAndTransposeBoxesPressesOk)
{
    // The Tempo box: a new tempo typed over the one shown, then Return.
    HWND tempo = OpenBox(CMD_INSERT_TEMPO, "Tempo");
    ASSERT_NE(nullptr, tempo) << "Insert > Tempo Change showed no box";
    ASSERT_TRUE(kscape_test::Xdo(kscape_test::FocusOn(tempo) + "key End shift+Home 1 2 0 Return"));
    EXPECT_TRUE(Closed(tempo)) << "Return left the Tempo box open";

    // The Transpose box over the whole song: 2 semitones up, then Return.
    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_SELECT_ALL, 0);
    HWND transpose = OpenBox(CMD_TRANSPOSE, "Transpose");
    ASSERT_NE(nullptr, transpose) << "Edit > Transpose showed no box";
    ASSERT_TRUE(kscape_test::Xdo(kscape_test::FocusOn(transpose) + "key End shift+Home 2 Return"));
    EXPECT_TRUE(Closed(transpose)) << "Return left the Transpose box open";

    // What OK did, as the program saves the song.
    ASSERT_TRUE(m_program.SaveSong());
    CSeq* song = m_program.ReadSong();
    ASSERT_NE(nullptr, song);
    const SongNotesAndTempo saved = NotesAndTempoOf(song);
    CSeq::Destroy(song);
    EXPECT_EQ(12000, saved.tempo);
    EXPECT_EQ((std::vector<int>{62, 63, 64, 65, 66, 67, 68, 69}), saved.keys);
}

TEST_F(BoxesProgram, AClickOnTheTempoBoxsOkAboveTheLoopButtonPressesOkAlone)
{
    HWND loop = ::GetDlgItem(m_bar, CB_LOOP);
    ASSERT_NE(nullptr, loop);
    ASSERT_FALSE(LoopChecked());
    const POINT overLoop = CentreOf(loop);

    HWND tempo = OpenBox(CMD_INSERT_TEMPO, "Tempo");
    ASSERT_NE(nullptr, tempo) << "Insert > Tempo Change showed no box";
    ASSERT_TRUE(PutOkAt(m_program, tempo, overLoop));
    ASSERT_TRUE(kscape_test::Xdo(ClickAt(overLoop)));
    EXPECT_TRUE(Closed(tempo)) << "the click on OK left the Tempo box open";
    LetTheProgramCatchUp();
    EXPECT_FALSE(LoopChecked()) << "the click on the box's OK reached the Loop button beneath";

    // The same click with no box there is Loop's.
    ASSERT_TRUE(kscape_test::Xdo(ClickAt(overLoop)));
    EXPECT_TRUE(m_program.WaitFor([&] { return LoopChecked(); })) << "the point is not on the Loop button";
}

} // namespace
