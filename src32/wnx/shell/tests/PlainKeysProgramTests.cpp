// Keys typed through the X server into the running program, as a person
// types them: in the lyrics view and in the file information view's fields
// a sentence with blanks, r, w, / and \ is text (the view shows it and the
// song keeps it) and starts nothing (the transport stays stopped, Now stays,
// no track is soloed); the same keys with the track view active play,
// rewind, record and solo. In the piano roll's controller box and in a
// track's name typed over its cell, letters, blanks and the editing keys
// (Ctrl+V, Ctrl+X, Shift+Delete, Ctrl+Z) edit the text and leave the song's
// notes, its clipboard and its undo alone; over a cell that is not being
// edited Ctrl+Z still undoes. A text typed over an event list's text event
// keeps its first letter.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/kscape/tests/XdoInput.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/controlbar/ControlBarLayout.h"
#include "src32/wnx/shell/fileinfo/FileInfoIds.h"
#include "src32/wnx/shell/tests/ProgramWindows.h"
#include "src32/wnx/shell/tests/RunningProgram.h"
#include "src32/wnx/shell/tests/SongNotes.h"
#include "src32/wnx/views/pianoroll/NoteView.h"

namespace {

// The sentence typed in two halves; the first ends with the solo key, the
// second holds the un-solo key.
const char kFirstHalf[] = "Deep low bass line rolls down /";
const char kSecondHalf[] = " worn \\ words";
const char kAuthor[] = "Ann Author";

// Track 0 "Words" with one text event, "Verse", at the start of measure 3
// and no lyrics (the track view's current track, so the one the lyrics view
// and the event list open on and the one Solo keeps), track 1 "Tune" of
// quarter notes over sixteen measures and track 2 "Bass" of whole notes,
// with Now at the start of measure 3, saved for the program.
std::string PlainKeysSong()
{
    CSeq* song = nullptr;
    CStream* tune = NewOneTrackSong(song);
    if (!tune)
        return std::string();
    tune->GetParentTrack()->SetName("Tune");
    CTrack* words = CTrack::Create(song, 0);
    CTrack* bass = CTrack::Create(song, 2);
    CStream* low = bass ? CStream::Create(bass, 4, CStream::RecordInTrack) : nullptr;
    CStream* text = words ? CStream::Create(words, 4, CStream::RecordInTrack) : nullptr;
    if (!text || !low)
    {
        CSeq::Destroy(song);
        return std::string();
    }
    words->SetName("Words");
    bass->SetName("Bass");
    const long ppq = song->GetPPQ();
    for (int i = 0; i < 64; ++i)
    {
        CEvent note(CEvent::Note);
        note.SetTime(i * ppq);
        note.SetKey(60 + i % 12);
        note.SetVel(100);
        note.SetDur(static_cast<uint16_t>(ppq / 2));
        tune->InsertAt(tune->GetLength(), note);
        if (i % 4 == 0)
        {
            note.SetKey(36);
            note.SetDur(static_cast<uint16_t>(ppq * 3));
            low->InsertAt(low->GetLength(), note);
        }
    }
    CEvent verse(CEvent::Text, "Verse");
    verse.SetTime(8 * ppq);
    text->InsertAt(0, verse);
    song->SetNow(8 * ppq);
    return SaveProgramSong(song, "nxplainkeys");
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// What a saved song holds of what the keys may have done: its lyrics in
// time order and the names of its muted tracks.
struct PlainKeysSaved
{
    std::vector<std::string> lyrics;
    std::vector<std::string> muted;
    std::string author, comments;
};

PlainKeysSaved ReadPlainKeysSong(CSeq* song)
{
    PlainKeysSaved saved;
    std::vector<std::pair<long, std::string>> lyrics;
    CIntToTrackPtrDict* tracks = song->GetTracks();
    for (int t = 0; t < tracks->GetCount(); ++t)
    {
        CTrack* track = tracks->GetAt(t);
        if (track->GetIsMute())
            saved.muted.push_back(track->GetName() ? track->GetName() : "");
        CStreamPtrArray* streams = track->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
            for (int i = 0; i < streams->GetAt(s)->GetLength(); ++i)
            {
                const CEvent event = streams->GetAt(s)->GetAt(i);
                if (event.GetType() == CEvent::Lyric)
                    lyrics.push_back({event.GetTime(), event.GetText() ? event.GetText() : ""});
            }
    }
    std::stable_sort(lyrics.begin(), lyrics.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& lyric : lyrics)
        saved.lyrics.push_back(lyric.second);
    saved.author = static_cast<const char*>(*song->GetAuthorString());
    saved.comments = static_cast<const char*>(*song->GetCommentsString());
    return saved;
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    size_t start = 0;
    while ((start = text.find_first_not_of(' ', start)) != std::string::npos)
    {
        const size_t end = text.find(' ', start);
        words.push_back(text.substr(start, end - start));
        start = end;
    }
    return words;
}

class PlainKeysProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!XdoAvailable())
            GTEST_SKIP() << "no xdotool: the keys are typed through the X server";
        ASSERT_TRUE(m_program.Start(PlainKeysSong()));
        // The program answers scripts once its start-up is over. Its loop
        // then shows Now to the views at its first idle moment, and the
        // lyrics view follows Now by moving its caret: keys typed before
        // that moment could land ahead of the text typed so far.
        ASSERT_TRUE(m_program.AnswerUntil([&] { return m_program.Execute("(TrackSelect 0 0)"); }));
        ASSERT_TRUE(m_program.WaitFor([&] {
            m_bar = FindProgramWindows(m_program.ProcessId()).controlBar;
            return m_bar != nullptr;
        })) << "no control bar";
        // The pointer rests away from the frame, so that no window under it
        // takes the focus.
        kscape_test::Xdo("mousemove 1000 740");
        ASSERT_TRUE(m_program.WaitFor([&] { return NowShown() == "3:01:000"; })) << "Now shows " << NowShown();
    }
    void TearDown() override { m_program.End(); }

    // Keys (an xdotool chain) typed into the frame's focused window.
    bool Type(const std::string& keys)
    {
        return kscape_test::Xdo(kscape_test::FocusOn(m_program.Frame()) + keys);
    }
    // xdotool's "type" of a text: single quotes keep the shell off it.
    static std::string TypeText(const std::string& text) { return "type --delay 20 '" + text + "'"; }

    bool Playing() { return ::SendMessageA(::GetDlgItem(m_bar, CB_PLAY), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    bool Recording() { return ::SendMessageA(::GetDlgItem(m_bar, CB_RECORD), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    std::string NowShown() { return ProgramControlText(::GetDlgItem(m_bar, CB_NOW_MBT)); }
    bool SongMarkedChanged()
    {
        char caption[MAX_PATH + 64] = "";
        ::GetWindowTextA(m_program.Frame(), caption, sizeof caption);
        return std::string(caption).find("* - ") != std::string::npos;
    }

    // Opens a view by its command; its window, or null.
    HWND OpenView(UINT command, const char* windowClass)
    {
        ::PostMessageA(m_program.Frame(), WM_COMMAND, command, 0);
        HWND view = nullptr;
        m_program.WaitFor([&] { return (view = m_program.Window(windowClass)) != nullptr; });
        return view;
    }

    // The transport as the control bar shows it once the typed text has
    // arrived: still stopped, and Now where it was.
    void ExpectNothingStarted(const char* after)
    {
        EXPECT_FALSE(Playing()) << after;
        EXPECT_FALSE(Recording()) << after;
        EXPECT_EQ("3:01:000", NowShown()) << after;
    }

    // Saves the song once the typing has changed it (the caption shows the
    // change), and reads it back.
    PlainKeysSaved SaveAndRead(const char* after)
    {
        EXPECT_TRUE(m_program.WaitFor([&] { return SongMarkedChanged(); })) << "the song did not change " << after;
        PlainKeysSaved saved;
        if (!m_program.SaveSong())
        {
            ADD_FAILURE() << "File > Save did not write the song " << after;
            return saved;
        }
        CSeq* song = m_program.ReadSong();
        if (!song)
        {
            ADD_FAILURE() << "the saved song cannot be read " << after;
            return saved;
        }
        saved = ReadPlainKeysSong(song);
        CSeq::Destroy(song);
        return saved;
    }

    // The window that has the program's keyboard focus.
    HWND ProgramFocus()
    {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        const DWORD thread = ::GetWindowThreadProcessId(m_program.Frame(), nullptr);
        return ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
    }

    // Types each step's keys (an xdotool chain) into the box, which then
    // shows the step's text (unless null), while the transport stays as it
    // was. refocus asks for the frame's focus first, as Type does; an
    // in-place editor would end on it.
    struct TypedStep
    {
        const char* keys;
        const char* shown;
    };
    void TypeSteps(HWND box, const std::vector<TypedStep>& steps, bool refocus = true)
    {
        for (const TypedStep& step : steps)
        {
            ASSERT_TRUE(refocus ? Type(step.keys) : kscape_test::Xdo(step.keys)) << step.keys;
            if (step.shown)
            {
                EXPECT_TRUE(m_program.WaitFor([&] { return ProgramControlText(box) == step.shown; }))
                    << "after " << step.keys << " the box shows \"" << ProgramControlText(box) << "\"";
            }
            ExpectNothingStarted(step.keys);
        }
    }

    // The song's notes, as saved.
    std::vector<SongNote> SavedNotes()
    {
        if (!m_program.SaveSong())
        {
            ADD_FAILURE() << "File > Save did not write the song";
            return {};
        }
        CSeq* song = m_program.ReadSong();
        if (!song)
        {
            ADD_FAILURE() << "the saved song cannot be read";
            return {};
        }
        std::vector<SongNote> notes = SongNotes(song);
        CSeq::Destroy(song);
        return notes;
    }

    // Every note selected, copied to the song's clipboard and transposed up
    // two semitones: now the song's Undo takes the transposition back, its
    // Paste adds the notes once more and its Cut takes them out. The notes
    // as saved then.
    std::vector<SongNote> NotesWithAnEditToUndo()
    {
        ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_SELECT_ALL, 0);
        EXPECT_TRUE(m_program.Execute("(EditCopy40 1 0 0 0)"));
        EXPECT_TRUE(m_program.Execute("(EditTranspose40 2 0)"));
        return SavedNotes();
    }

    RunningProgram m_program;
    HWND m_bar = nullptr;
};

TEST_F(PlainKeysProgram, ASentenceTypedIntoTheLyricsViewIsItsTextAndStartsNothing)
{
    HWND view = OpenView(CMD_VIEW_LYRICS, "LV.1");
    ASSERT_NE(nullptr, view) << "View > New > Lyrics opened no window";
    char title[256] = "";
    ::GetWindowTextA(view, title, sizeof title);
    ASSERT_NE(std::string::npos, std::string(title).find("Track 1: Words")) << title;
    HWND edit = ::FindWindowExA(view, nullptr, "Edit", nullptr);
    ASSERT_NE(nullptr, edit);
    ASSERT_EQ("", ProgramControlText(edit));
    // Saved as it stands, so that the next change the caption shows is the
    // typed text written into the track (the view writes it a moment after
    // the last key).
    ASSERT_TRUE(m_program.SaveSong());
    ASSERT_FALSE(SongMarkedChanged());

    const std::string first = kFirstHalf;
    ASSERT_TRUE(Type(TypeText(first)));
    EXPECT_TRUE(m_program.WaitFor([&] { return StartsWith(ProgramControlText(edit), first); }))
        << "the lyrics view shows \"" << ProgramControlText(edit) << "\"";
    ExpectNothingStarted("typing the first half into the lyrics view");
    PlainKeysSaved saved = SaveAndRead("by the first half");
    EXPECT_EQ(Words(first), saved.lyrics);
    EXPECT_TRUE(saved.muted.empty()) << "/ soloed a track: " << saved.muted.size() << " muted";

    const std::string whole = first + kSecondHalf;
    ASSERT_TRUE(Type("key ctrl+End"));
    ASSERT_TRUE(Type(TypeText(kSecondHalf)));
    EXPECT_TRUE(m_program.WaitFor([&] { return StartsWith(ProgramControlText(edit), whole); }))
        << "the lyrics view shows \"" << ProgramControlText(edit) << "\"";
    ExpectNothingStarted("typing the second half into the lyrics view");
    saved = SaveAndRead("by the second half");
    EXPECT_EQ(Words(whole), saved.lyrics);
    EXPECT_TRUE(saved.muted.empty());
}

TEST_F(PlainKeysProgram, TextTypedIntoTheInformationFieldsIsTheirTextAndStartsNothing)
{
    HWND view = OpenView(CMD_FILE_INFO, "FILEINFO.1");
    ASSERT_NE(nullptr, view) << "File > Info opened no window";
    HWND author = ::GetDlgItem(view, IDC_FILEINFO_TITLE + 3);
    HWND comments = ::GetDlgItem(view, IDC_FILEINFO_COMMENTS);
    ASSERT_NE(nullptr, author);
    ASSERT_NE(nullptr, comments);

    // From Title, Tab three times to Author; then three more to Comments.
    const std::string first = kFirstHalf;
    ASSERT_TRUE(Type("key Tab Tab Tab"));
    ASSERT_TRUE(Type(TypeText(kAuthor)));
    ASSERT_TRUE(Type("key Tab Tab Tab"));
    ASSERT_TRUE(Type(TypeText(first)));
    EXPECT_TRUE(m_program.WaitFor([&] { return ProgramControlText(comments) == first; }))
        << "Comments shows \"" << ProgramControlText(comments) << "\"";
    EXPECT_EQ(kAuthor, ProgramControlText(author));
    ExpectNothingStarted("typing into Author and Comments");
    PlainKeysSaved saved = SaveAndRead("by the first half");
    EXPECT_EQ(kAuthor, saved.author);
    EXPECT_EQ(first, saved.comments);
    EXPECT_TRUE(saved.muted.empty()) << "/ soloed a track: " << saved.muted.size() << " muted";

    const std::string whole = first + kSecondHalf;
    ASSERT_TRUE(Type(TypeText(kSecondHalf)));
    EXPECT_TRUE(m_program.WaitFor([&] { return ProgramControlText(comments) == whole; }))
        << "Comments shows \"" << ProgramControlText(comments) << "\"";
    ExpectNothingStarted("typing the second half into Comments");
    saved = SaveAndRead("by the second half");
    EXPECT_EQ(whole, saved.comments);
    EXPECT_EQ(kAuthor, saved.author);
    EXPECT_TRUE(saved.muted.empty());
}

// The track view takes no plain keys: Space plays and stops, W rewinds, R
// records, / solos the current track and \ takes the solo back.
TEST_F(PlainKeysProgram, TheSameKeysInTheTrackViewPlayRewindRecordAndSolo)
{
    ASSERT_NE(nullptr, m_program.Window("TV.1"));
    ASSERT_TRUE(Type("key space"));
    ASSERT_TRUE(m_program.WaitFor([&] { return Playing(); })) << "Space did not play";
    ASSERT_TRUE(m_program.WaitFor([&] { return NowShown() != "3:01:000"; })) << "Now did not move while playing";
    ASSERT_TRUE(Type("key space"));
    ASSERT_TRUE(m_program.WaitFor([&] { return !Playing(); })) << "Space did not stop";
    EXPECT_NE("3:01:000", NowShown());

    ASSERT_TRUE(Type("key w"));
    EXPECT_TRUE(m_program.WaitFor([&] { return NowShown() == "1:01:000"; })) << "W left Now at " << NowShown();

    ASSERT_TRUE(Type("key r"));
    EXPECT_TRUE(m_program.WaitFor([&] { return Recording() && Playing(); })) << "R did not record";
    ASSERT_TRUE(Type("key r"));
    EXPECT_TRUE(m_program.WaitFor([&] { return !Recording(); })) << "R did not end the recording";
    ASSERT_TRUE(Type("key space"));
    EXPECT_TRUE(m_program.AnswerUntil([&] { return !Playing(); })) << "Space did not stop";

    ASSERT_TRUE(Type("key slash"));
    ASSERT_TRUE(m_program.SaveSong());
    CSeq* song = m_program.ReadSong();
    ASSERT_NE(nullptr, song);
    PlainKeysSaved saved = ReadPlainKeysSong(song);
    CSeq::Destroy(song);
    EXPECT_FALSE(saved.muted.empty()) << "/ soloed no track";

    ASSERT_TRUE(Type("key backslash"));
    ASSERT_TRUE(m_program.SaveSong());
    song = m_program.ReadSong();
    ASSERT_NE(nullptr, song);
    saved = ReadPlainKeysSong(song);
    CSeq::Destroy(song);
    EXPECT_TRUE(saved.muted.empty()) << "\\ left " << saved.muted.size() << " tracks muted";
}

// The piano roll's controller number box is an editable combo box: a name
// typed into it, with blanks, R and W, and the editing keys there, change
// its text and nothing in the song.
TEST_F(PlainKeysProgram, TextAndEditingKeysInThePianoRollsControllerBoxStayInTheBox)
{
    const std::vector<SongNote> notes = NotesWithAnEditToUndo();
    ASSERT_EQ(80u, notes.size());
    HWND view = OpenView(CMD_VIEW_PIANO_ROLL, "NV.1");
    ASSERT_NE(nullptr, view) << "View > New > Piano Roll opened no window";
    HWND kinds = ::GetDlgItem(view, NvKindCombo);
    HWND numbers = ::GetDlgItem(view, NvNumberCombo);
    ASSERT_NE(nullptr, kinds);
    ASSERT_NE(nullptr, numbers);
    // The controller kind "Controller" (the fourth), as if chosen in the box.
    ::SendMessageA(kinds, CB_SETCURSEL, 3, 0);
    ::SendMessageA(view, WM_COMMAND, MAKEWPARAM(NvKindCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(kinds));
    ASSERT_TRUE(::IsWindowEnabled(numbers));
    HWND box = ::FindWindowExA(numbers, nullptr, "Edit", nullptr);
    ASSERT_NE(nullptr, box);
    RECT r = {};
    ::GetClientRect(box, &r);
    ASSERT_TRUE(Type(kscape_test::MoveTo(box, r.right / 2, r.bottom / 2) + "click 1 mousemove 1000 740"));
    ASSERT_TRUE(m_program.WaitFor([&] { return ProgramFocus() == box; })) << "a click gave the box no focus";

    TypeSteps(box, {{"key End shift+Home", nullptr},
                    {"type --delay 20 'Reverb'", "Reverb"},
                    {"key shift+Home ctrl+x", ""},
                    {"key ctrl+v ctrl+v", "ReverbReverb"},
                    {"key ctrl+z", "Reverb"},
                    {"key End shift+Home shift+Delete", ""},
                    {"key ctrl+v", "Reverb"},
                    {"type --delay 20 ' Wet'", "Reverb Wet"}});
    EXPECT_EQ(notes, SavedNotes()) << "a key in the box pasted, cut or undid in the song";
}

// Typing over a text in the event list opens the cell's editor with the
// first letter: R and W are letters of the text.
TEST_F(PlainKeysProgram, ATextTypedOverAnEventListTextIsTheTextAndStartsNothing)
{
    ASSERT_NE(nullptr, OpenView(CMD_VIEW_EVENT_LIST, "EV.1")) << "View > New > Event List opened no window";
    HWND pane = m_program.Window("EV.2");
    ASSERT_NE(nullptr, pane);
    ASSERT_TRUE(m_program.WaitFor([&] { return ProgramFocus() == pane; })) << "the event list has no focus";
    // The cursor is on the text event at Now, in the time column: five
    // columns right is its text.
    ASSERT_TRUE(Type("key Right Right Right Right Right"));
    ASSERT_TRUE(Type(TypeText("Rewind Wet Rain")));
    HWND editor = ProgramFocus();
    ASSERT_NE(nullptr, editor);
    ASSERT_EQ(pane, ::GetParent(editor)) << "typing over the text opened no editor";
    EXPECT_TRUE(m_program.WaitFor([&] { return ProgramControlText(editor) == "Rewind Wet Rain"; }))
        << "the editor shows \"" << ProgramControlText(editor) << "\"";
    ExpectNothingStarted("typing over the text");
    ASSERT_TRUE(kscape_test::Xdo("key Return"));
    EXPECT_TRUE(m_program.WaitFor([&] { return SongMarkedChanged(); })) << "the text did not change";
    ExpectNothingStarted("entering the text");

    ASSERT_TRUE(m_program.SaveSong());
    CSeq* song = m_program.ReadSong();
    ASSERT_NE(nullptr, song);
    CTrack* words = nullptr;
    ASSERT_TRUE(song->GetTracks()->Lookup(0, &words));
    std::vector<std::string> texts;
    CStreamPtrArray* streams = words->GetStreams();
    for (int s = 0; s < streams->GetCount(); ++s)
        for (int i = 0; i < streams->GetAt(s)->GetLength(); ++i)
        {
            const CEvent event = streams->GetAt(s)->GetAt(i);
            if (event.GetType() == CEvent::Text)
                texts.push_back(event.GetText() ? event.GetText() : "");
        }
    CSeq::Destroy(song);
    EXPECT_EQ(std::vector<std::string>{"Rewind Wet Rain"}, texts);
}

// Typing over a track's Name cell opens the cell's editor with the first
// letter: R and W are letters of the name, and Ctrl+X, Ctrl+V and Ctrl+Z in
// the editor edit the name. Over the cell outside the editor Ctrl+Z is
// the song's Undo again.
TEST_F(PlainKeysProgram, ANameTypedOverTheTrackNameCellIsTheNameAndStartsNothing)
{
    const std::vector<SongNote> notes = NotesWithAnEditToUndo();
    ASSERT_EQ(80u, notes.size());
    HWND list = m_program.Window("TV.2");
    ASSERT_NE(nullptr, list);
    ASSERT_TRUE(m_program.WaitFor([&] { return ProgramFocus() == list; })) << "the track list has no focus";
    // From the current cell, the first track's status, one cell left to its
    // name ("Words"); the editor ends at Return.
    ASSERT_TRUE(Type("key shift+Tab " + TypeText("Rewound Waltz")));
    ExpectNothingStarted("typing over the name");
    // The rest goes where the focus is, the editor: asking for the frame's
    // focus again would end the edit.
    HWND editor = ProgramFocus();
    ASSERT_NE(nullptr, editor);
    ASSERT_EQ(list, ::GetParent(editor)) << "typing over the name opened no editor";
    TypeSteps(editor,
              {{"key shift+Home ctrl+x", ""},
               {"key ctrl+z", "Rewound Waltz"},
               {"key End shift+Home shift+Delete", ""},
               {"key ctrl+v", "Rewound Waltz"},
               {"type --delay 20 ' Room'", "Rewound Waltz Room"}},
              false);
    ASSERT_TRUE(kscape_test::Xdo("key Return"));
    EXPECT_TRUE(m_program.WaitFor([&] { return SongMarkedChanged(); })) << "the name did not change";
    ExpectNothingStarted("editing the name");

    EXPECT_EQ(notes, SavedNotes()) << "a key in the name pasted, cut or undid in the song";
    CSeq* song = m_program.ReadSong();
    ASSERT_NE(nullptr, song);
    CTrack* words = nullptr;
    ASSERT_TRUE(song->GetTracks()->Lookup(0, &words));
    EXPECT_STREQ("Rewound Waltz Room", words->GetName());
    CSeq::Destroy(song);

    // Outside the editor the key is the song's Undo: the notes go back down.
    ASSERT_TRUE(Type("key ctrl+z"));
    EXPECT_TRUE(m_program.WaitFor([&] { return SongMarkedChanged(); })) << "Ctrl+Z undid nothing";
    std::vector<SongNote> untransposed = notes;
    for (SongNote& note : untransposed)
        note.key -= 2;
    EXPECT_EQ(untransposed, SavedNotes());
}

} // namespace
