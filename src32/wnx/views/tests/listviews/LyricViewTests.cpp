// The lyrics view on a track of four notes: the placeholders, typed words
// written onto the notes when the commit timer fires (and saved as lyric
// events at the notes' times, as midicsv lists them), typing undone while
// playing, Hyphenate through a stand-in library (whole text, a selection,
// a 70-letter word, the overflow message with the text unchanged), and the
// libraries that must not be used: a missing file and version 0.9.0.
#include <gtest/gtest.h>

#include <string>

#include "seqeng/tests/ByteFile.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/views/tests/listviews/ListViewsFixture.h"
#include "src32/wnx/views/track/lyrics/Hyphenation.h"
#include "src32/wnx/views/track/lyrics/LyricView.h"
#include "src32/wnx/views/track/lyrics/LyricsIds.h"

namespace {

// The stand-in libraries are built beside the test program.
std::string besideProgram(const char* file)
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    folder.resize(folder.find_last_of("\\/") + 1);
    return folder + file;
}

class LyricViewTest : public ListViewsFixture
{
protected:
    void SetUp() override
    {
        ListViewsFixture::SetUp();
        m_track = MakeTrack(0, {0, 480, 960, 1440});
        UseLibrary(besideProgram("hyphstub.dll"));
    }
    void TearDown() override
    {
        if (m_view)
            ::DestroyWindow(m_view->GetHwnd());
        ListViewsFixture::TearDown();
    }
    void UseLibrary(const std::string& path)
    {
        PutIniString(nullptr, "HyphenDir", path.c_str());
        ASSERT_TRUE(GetLyricViewFactory().RegisterClasses());
        ASSERT_TRUE(GetLyricViewFactory().Init());
    }
    CLyricView* Open()
    {
        m_view = dynamic_cast<CLyricView*>(GetLyricViewFactory().CreateOrActivate());
        if (m_view)
        {
            ::ShowWindow(m_view->GetHwnd(), SW_SHOWNORMAL);
            ::MoveWindow(m_view->GetHwnd(), 0, 0, 600, 300, TRUE);
        }
        return m_view;
    }
    std::string EditText() const
    {
        char text[9000] = "";
        ::GetWindowTextA(m_view->GetEdit(), text, sizeof text);
        return text;
    }
    // Types text over the edit's content; the commit waits for its timer.
    void Type(const std::string& text)
    {
        ::SendMessageA(m_view->GetEdit(), EM_SETSEL, 0, -1);
        ::SendMessageA(m_view->GetEdit(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    }
    void TimerFires() { ::SendMessageA(m_view->GetHwnd(), WM_TIMER, LYRICS_COMMIT_TIMER, 0); }
    void Hyphenate()
    {
        HWND button = ::GetDlgItem(m_view->GetHwnd(), IDC_LYRICS_HYPHENATE);
        ::SendMessageA(m_view->GetHwnd(), WM_COMMAND, MAKEWPARAM(IDC_LYRICS_HYPHENATE, BN_CLICKED),
                       reinterpret_cast<LPARAM>(button));
    }
    // "tick:text" of the track's lyric events in order.
    std::string Lyrics() const
    {
        std::string list;
        CStream* stream = m_track->GetStreams()->GetAt(0);
        for (int i = 0; i < stream->GetLength(); ++i)
        {
            const CEvent e = stream->GetAt(i);
            if (e.GetType() == CEvent::Lyric)
                list += (list.empty() ? "" : " ") + std::to_string(e.GetTime()) + ":" + e.GetText();
        }
        return list;
    }

    CTrack* m_track = nullptr;
    CLyricView* m_view = nullptr;
};

TEST_F(LyricViewTest, TypedWordsLandOnTheNotesWhenTheTimerFiresAndAreSavedThere)
{
    ASSERT_NE(nullptr, Open());
    EXPECT_EQ("- - - -", EditText());
    EXPECT_NE(std::string::npos, DialogScript::WindowText(m_view->GetHwnd()).find("Track 1"));
    Type("Hap-py birth-day");
    EXPECT_EQ("", Lyrics());
    TimerFires();
    EXPECT_EQ("0:Hap- 480:py 960:birth- 1440:day", Lyrics());
    EXPECT_EQ("Hap-py birth-day", EditText());
    EXPECT_EQ(0, m_view->CommitPending());
    EXPECT_EQ(0, GetUndoActionCount());
    // A MIDI file marks a word's end by a space after its last syllable.
    EXPECT_EQ("2,0,Lyric_t,\"Hap\"\n2,480,Lyric_t,\"py \"\n2,960,Lyric_t,\"birth\"\n2,1440,Lyric_t,\"day \"\n",
              Midicsv("Lyric_t"));
}

TEST_F(LyricViewTest, TypingWhilePlayingIsUndoneAtOnce)
{
    ASSERT_NE(nullptr, Open());
    g_bPlaying = 1;
    Type("la la");
    EXPECT_EQ("- - - -", EditText());
    TimerFires();
    g_bPlaying = 0;
    EXPECT_EQ("", Lyrics());
}

TEST_F(LyricViewTest, NowSelectsTheSyllableThatPlays)
{
    ASSERT_NE(nullptr, Open());
    Type("one two three four");
    TimerFires();
    ::SendMessageA(m_view->GetHwnd(), WM_UPDATEHINT, HINT_NOW, 1000);
    DWORD start = 0, end = 0;
    ::SendMessageA(m_view->GetEdit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(8u, start);
    EXPECT_EQ(13u, end);
}

TEST_F(LyricViewTest, HyphenatePutsTheSyllablesOnSuccessiveNotes)
{
    ASSERT_NE(nullptr, Open());
    ASSERT_NE(nullptr, ::GetDlgItem(m_view->GetHwnd(), IDC_LYRICS_HYPHENATE));
    Type("Happy birthday");
    Hyphenate();
    EXPECT_EQ("0:Hap- 480:py 960:birth- 1440:day", Lyrics());
    EXPECT_EQ("Hap-py birth-day", EditText());
}

TEST_F(LyricViewTest, OnlyTheSelectedWordsAreHyphenated)
{
    ASSERT_NE(nullptr, Open());
    Type("happy birthday happy");
    TimerFires();
    ::SendMessageA(m_view->GetEdit(), EM_SETSEL, 6, 14);
    Hyphenate();
    EXPECT_EQ("happy birth-day happy", EditText());
    EXPECT_EQ("0:happy 480:birth- 960:day 1440:happy", Lyrics());
}

TEST_F(LyricViewTest, AWordOf70LettersIsHyphenatedAs64AndThen6)
{
    ASSERT_NE(nullptr, Open());
    Type(std::string(70, 'z'));
    Hyphenate();
    // The placeholder of the fourth note follows.
    EXPECT_EQ("z-" + std::string(63, 'z') + "z-" + std::string(5, 'z') + " -", EditText());
}

TEST_F(LyricViewTest, AResultTooLongShowsTheMessageAndLeavesTheTextAsItWas)
{
    ASSERT_NE(nullptr, Open());
    std::string text;
    while (text.size() + 6 <= static_cast<size_t>(kLyricTextLimit))
        text += "happy ";
    ::SetWindowTextA(m_view->GetEdit(), text.c_str());
    ::KillTimer(m_view->GetHwnd(), LYRICS_COMMIT_TIMER);
    ::SendMessageA(m_view->GetEdit(), EM_SETMODIFY, FALSE, 0);
    ShellSandbox::s_boxes.clear();
    Hyphenate();
    EXPECT_TRUE(ShellSandbox::Shown(IDS_LYRICS_NO_SPACE));
    EXPECT_EQ(text, EditText());
    EXPECT_EQ("", Lyrics());
}

// A selection hyphenated inside a text near the limit: the syllables fit
// the selection, but not the text around them, which the edit would cut
// short and the commit write into the track (lyrics have no undo).
TEST_F(LyricViewTest, AHyphenatedSelectionThatWouldOverfillTheTextLeavesTheLyricsWhole)
{
    std::string text;
    int words = 0;
    for (; text.size() + 6 <= static_cast<size_t>(kLyricTextLimit); ++words)
        text += words ? " happy" : "happy";
    // A note for every word, so that the text comes back as it was typed.
    CStream* clip = m_track->GetStreams()->GetAt(0);
    for (int i = 4; i < words; ++i)
    {
        CEvent note(CEvent::Note);
        note.SetKey(60);
        note.SetVel(100);
        note.SetDur(240);
        note.SetTime(480L * i);
        clip->Append(note);
    }
    ASSERT_NE(nullptr, Open());
    Type(text);
    TimerFires();
    ASSERT_EQ(text, EditText());
    const std::string lyrics = Lyrics();
    // Twenty words gain a hyphen each: the text would pass the limit.
    ::SendMessageA(m_view->GetEdit(), EM_SETSEL, 0, 20 * 6 - 1);
    ShellSandbox::s_boxes.clear();
    Hyphenate();
    EXPECT_TRUE(ShellSandbox::Shown(IDS_LYRICS_NO_SPACE));
    EXPECT_EQ(text, EditText());
    EXPECT_EQ(lyrics, Lyrics());
}

TEST_F(LyricViewTest, AMissingLibraryOrAnOldOneGivesNoButtonAndNoMessage)
{
    const std::string libraries[] = {besideProgram("no-such-hyphenator.dll"), besideProgram("hyphstub09.dll"), ""};
    for (const std::string& library : libraries)
    {
        ShellSandbox::s_boxes.clear();
        UseLibrary(library);
        EXPECT_EQ(0, LyricHyphenationAvailable()) << library;
        ASSERT_NE(nullptr, Open());
        EXPECT_EQ(nullptr, ::GetDlgItem(m_view->GetHwnd(), IDC_LYRICS_HYPHENATE)) << library;
        // The command does nothing either.
        Type("happy");
        TimerFires();
        Hyphenate();
        EXPECT_EQ("happy - - -", EditText()) << library;
        EXPECT_TRUE(ShellSandbox::s_boxes.empty()) << library;
        ::DestroyWindow(m_view->GetHwnd());
        m_view = nullptr;
    }
    UseLibrary(besideProgram("hyphstub.dll"));
    EXPECT_EQ(1, LyricHyphenationAvailable());
}

TEST_F(LyricViewTest, TheSavedRecordHoldsPlacementFontAndTrackAndComesBackWhole)
{
    CTrack* other = MakeTrack(3, {0, 960});
    ASSERT_EQ(LyricWriteResult::Written, WriteLyricText(other, "la lu"));
    ASSERT_NE(nullptr, Open());
    ::SendMessageA(m_view->GetHwnd(), WM_COMMAND, MAKEWPARAM(IDC_LYRICS_FONT_B, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(m_view->GetHwnd(), IDC_LYRICS_FONT_B)));
    ByteFile saved;
    ASSERT_EQ(1, m_view->SaveState(&saved));
    ASSERT_EQ(52u, saved.data.size());
    EXPECT_EQ(4, saved.data[44]);
    EXPECT_EQ(0, saved.data[48]);
    // The record names track 3 and font A.
    saved.data[44] = 3;
    saved.data[48] = 3;
    saved.Seek(0, CFile::FromStart);
    ASSERT_EQ(1, m_view->LoadState(&saved, nullptr, 52, 0));
    EXPECT_EQ(other, m_view->GetTrack());
    EXPECT_EQ("la lu", EditText());
    EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(m_view->GetHwnd(), IDC_LYRICS_FONT_A));
    EXPECT_EQ(12, m_view->GetCurrentFont().points);
    // A record of another length is refused.
    saved.Seek(0, CFile::FromStart);
    EXPECT_EQ(0, m_view->LoadState(&saved, nullptr, 48, 0));
}

TEST_F(LyricViewTest, TheViewClosesWhenItsTrackIsRemoved)
{
    ASSERT_NE(nullptr, Open());
    HWND window = m_view->GetHwnd();
    ::SendMessageA(window, WM_UPDATEHINT, HINT_TRACK_REMOVED, 0);
    Pump();
    EXPECT_FALSE(::IsWindow(window));
    m_view = nullptr;
}

} // namespace
