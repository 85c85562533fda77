// The lyrics view's track button in the running NORVBRIX.EXE: the view
// switched to another existing track shows that track's lyrics, switched
// to a track the song does not have it makes the track (the saved song
// holds it) and shows it empty, and the program keeps running through both.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/tests/RunningProgram.h"
#include "src32/wnx/shell/ui/TrackDialogs.h"
#include "src32/wnx/views/track/lyrics/LyricsIds.h"

namespace {

// Track 0 "Words" without events (the track view's current track, which a
// new lyrics view shows) and track 3 "Verse" of three lyrics, saved for
// the program.
std::string LyricPickSong()
{
    CSeq* song = CSeq::Create();
    if (!song)
        return std::string();
    CTrack* words = CTrack::Create(song, 0);
    CTrack* verse = CTrack::Create(song, 3);
    CStream* lyrics = verse ? CStream::Create(verse, 4, CStream::RecordInTrack) : nullptr;
    if (!words || !CStream::Create(words, 4, CStream::RecordInTrack) || !lyrics)
    {
        CSeq::Destroy(song);
        return std::string();
    }
    words->SetName("Words");
    verse->SetName("Verse");
    const char* syllables[] = {"la", "di", "da"};
    for (int i = 0; i < 3; ++i)
    {
        CEvent lyric(CEvent::Lyric);
        lyric.SetTime(i * song->GetPPQ());
        lyric.SetText(syllables[i]);
        lyrics->InsertAt(lyrics->GetLength(), lyric);
    }
    return SaveProgramSong(song, "nxlyricpick");
}

class LyricViewProgram : public testing::Test
{
protected:
    void TearDown() override { m_program.End(); }

    // Clicks the view's track button and answers the Track box with the
    // track number; false when no box showed.
    bool PickTrack(int number)
    {
        ::PostMessageA(::GetDlgItem(m_view, IDC_LYRICS_TRACK), BM_CLICK, 0, 0);
        HWND box = m_program.DialogWith(IdTrackListField);
        if (!box)
            return false;
        ::SendMessageA(::GetDlgItem(box, IdTrackListField), LB_SETCURSEL, static_cast<WPARAM>(number), 0);
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        return true;
    }

    // Waits until the view's title names the track (or the program ended).
    bool TitleNames(const std::string& track)
    {
        return m_program.WaitFor([&] {
            return !m_program.Running() || ProgramControlText(m_view).find(track) != std::string::npos;
        });
    }

    RunningProgram m_program;
    HWND m_view = nullptr;
};

TEST_F(LyricViewProgram, TheTrackButtonSwitchesToAnExistingAndToANewTrack)
{
    ASSERT_TRUE(m_program.Start(LyricPickSong()));
    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_VIEW_LYRICS, 0);
    ASSERT_TRUE(m_program.WaitFor([&] { return (m_view = m_program.Window("LV.1")) != nullptr; }))
        << "View > New > Lyrics opened no window";
    ASSERT_TRUE(TitleNames("Track 1: Words")) << ProgramControlText(m_view);
    HWND edit = ::GetDlgItem(m_view, IDC_LYRICS_EDIT);

    // An existing track: its lyrics.
    ASSERT_TRUE(PickTrack(3)) << "the track button showed no Track box";
    EXPECT_TRUE(TitleNames("Track 4: Verse")) << ProgramControlText(m_view);
    ASSERT_TRUE(m_program.Running()) << "the program ended when the view took track 4";
    EXPECT_TRUE(m_program.WaitFor([&] { return ProgramControlText(edit) == "la di da"; })) << ProgramControlText(edit);

    // A track the song does not have: made, and shown empty.
    ASSERT_TRUE(PickTrack(9)) << "the track button showed no Track box";
    EXPECT_TRUE(TitleNames("Track 10")) << ProgramControlText(m_view);
    ASSERT_TRUE(m_program.Running()) << "the program ended when the view took a new track 10";
    EXPECT_EQ("", ProgramControlText(edit));

    ASSERT_TRUE(m_program.SaveSong());
    EXPECT_TRUE(m_program.Running());
    CSeq* song = m_program.ReadSong();
    ASSERT_NE(nullptr, song);
    EXPECT_TRUE(song->GetTracks()->Lookup(9, nullptr)) << "the saved song has no track 10";
    CSeq::Destroy(song);
}

} // namespace
