// Scripts in the program's frame: the language prepared as at start-up,
// menu commands sent to the real frame window, and a script error raised
// inside a command carried back out of the frame's window procedure.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslHost.h"
#include "src32/wnx/qsl/core/QslRunner.h"
#include "src32/wnx/qsl/view/QslViewFactory.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/dde/QslEvaluator.h"
#include "src32/wnx/shell/file/FilePaths.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/FrameFixture.h"
#include "tests/support/boxes/BoxAnswerer.h"

namespace {

// Runs scripts against the real frame window and records which menu commands reach it.
// FrameFixture makes the frame, SetUp hooks observeCommand into it, and each program enters
// through EvalQslText. Commands are judged by the ids in g_commands, errors by the boxes
// FrameFixture keeps in s_boxes. File built-ins given a name must do their work without adding to
// g_commands. The Escape test needs a second thread, because the script keeps the test's own
// thread busy.
const UINT kPlay = 151;

// Global because the frame's observer is a plain function without a context; SetUp empties it for
// each test.
std::vector<UINT> g_commands;
bool g_failInside = false;

// The id is recorded before the throw, so a command that fails still counts as sent.
void observeCommand(UINT id)
{
    g_commands.push_back(id);
    if (g_failInside)
        qsl::ThrowQslError(qsl::QslErrRange, "inside the command");
}

class QslInFrame : public FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        PrepareQslLanguage();
        g_commands.clear();
        g_failInside = false;
        FrameCommandObserver = observeCommand;
        // A fatal failure here skips the test body, while TearDown still runs and removes the
        // hooks.
        ASSERT_NE(nullptr, ShowFrame());
    }
    void TearDown() override
    {
        FrameCommandObserver = nullptr;
        qsl::SetQslHost(nullptr);
        ::EvalQslText = EvalQslTextNotAvailable;
        ::IsQslRunning = IsQslRunningNever;
        FrameFixture::TearDown();
    }

    // Runs the program as the DDE server does; its result text.
    static std::string run(const char* program)
    {
        char buffer[64] = "unset";
        EXPECT_EQ(1, ::EvalQslText(program, buffer, sizeof buffer, 0, nullptr));
        return buffer;
    }
    // Gives an empty text when no box was shown, so that a comparison fails instead of reading a
    // box that isn't there.
    static std::string lastBox() { return s_boxes.empty() ? std::string() : s_boxes.back().text; }
};

TEST_F(QslInFrame, TheDdeServersEntriesReachTheInterpreter)
{
    EXPECT_EQ("5 ", run("(+ 2 3)"));
    EXPECT_EQ(0, ::IsQslRunning());
}

TEST_F(QslInFrame, PlayRunsWhileEnabledAndRaises24WhileDisabled)
{
    EXPECT_EQ("NIL", run("(Play)"));
    EXPECT_EQ(std::vector<UINT>{kPlay}, g_commands);

    ::EnableWindow(m_frame, FALSE);
    EXPECT_EQ("#ERROR#", run("(Play)"));
    ::EnableWindow(m_frame, TRUE);
    EXPECT_EQ("QSL Error 024:\n  Command is disabled on the menu\nPlay", lastBox());
    // Still the single entry from the first run: the disabled command was refused before it
    // reached the frame.
    EXPECT_EQ(std::vector<UINT>{kPlay}, g_commands);
}

TEST_F(QslInFrame, AnErrorInsideAMenuCommandEndsTheRunAndTheFrameGoesOn)
{
    g_failInside = true;
    // The error is thrown in the observer, beneath the frame's window procedure, and has to get
    // back to the interpreter. The sum after it is never the result; "2 " would mean that the run
    // went on.
    EXPECT_EQ("#ERROR#", run("(do (Play) (+ 1 1))"));
    EXPECT_EQ("QSL Error 014:\n  Value out of range\ninside the command", lastBox());
    g_failInside = false;
    EXPECT_TRUE(::IsWindow(m_frame));
    EXPECT_EQ("NIL", run("(Play)"));
    // Two entries: the failed command, recorded before its throw, and the one after it.
    EXPECT_EQ((std::vector<UINT>{kPlay, kPlay}), g_commands);
}

TEST_F(QslInFrame, ErrorMessagesAreTheProgramsTexts)
{
    EXPECT_EQ("#ERROR#", run("(exit)"));
    EXPECT_EQ("QSL Error 021:\n  Program called (exit)", lastBox());
    EXPECT_EQ("Error", s_boxes.back().caption);
    // A text given to "error" replaces the numbered message and is shown with its quotes.
    run("(error \"bad\")");
    EXPECT_EQ("\"bad\"", lastBox());
    run("(error)");
    EXPECT_EQ("QSL Error 017:\n  Program called (error):", lastBox());
    run("");
    EXPECT_EQ("Unexpected end of file", lastBox());
    // The parenthesis inside the string counts as an opening one, which leaves two opened against
    // one closed.
    run("(message \"(\")");
    EXPECT_EQ("missing one or more closing parentheses", lastBox());
}

TEST_F(QslInFrame, FileSaveWithoutArgumentsRunsTheMenuCommandWithItsSaveDialog)
{
    // A new song, never saved: Save asks for its name.
    CSeq* const previous = CurrentSeq;
    CSeq* const song = CSeq::Create();
    CurrentSeq = song;
    std::vector<std::string> captions;
    // The save dialog runs its own modal loop inside run(), so it has to be answered from there;
    // Cancel keeps any file from being written.
    vlwtest::BoxAnswerer answerer([&captions](HWND, const vlwtest::SeenBox& seen) {
        captions.push_back(seen.caption);
        return IDCANCEL;
    });
    run("(FileSave)");
    // Put back before the song is destroyed, so that CurrentSeq doesn't point at a song that is
    // gone.
    CurrentSeq = previous;
    CSeq::Destroy(song);
    EXPECT_EQ(std::vector<UINT>{104}, g_commands);
    ASSERT_FALSE(captions.empty());
    EXPECT_NE(std::string::npos, captions.front().find("Save")) << captions.front();
}

TEST_F(QslInFrame, FileEntriesWithANameRunTheirCommandsWithoutADialog)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(sizeof temp, temp);
    // The process id keeps test programs running at the same time out of each other's folder.
    const std::string folder = std::string(temp) + "nxqsl-files-" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(folder.c_str(), nullptr);
    const std::string saved = folder + "\\song.wrk";
    const std::string extracted = folder + "\\copy.wrk";
    CSeq* const previous = CurrentSeq;
    CSeq* song = CSeq::Create();
    CTrack* track = CTrack::Create(song, 0);
    CEvent note(CEvent::Note, 60, 100);
    note.SetTime(480);
    CStream::Create(track, 1, CStream::RecordInTrack)->Append(note);
    CurrentSeq = song;
    // The path goes between the quotes with single backslashes, without escaping. The file checks
    // below would fail if the interpreter changed them.
    auto call = [](const char* builtin, const std::string& path) {
        return run((std::string("(") + builtin + " \"" + path + "\")").c_str());
    };
    EXPECT_EQ("1 ", call("FileSaveAs", saved)) << lastBox();
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(saved.c_str()));
    // Needs the file that FileSaveAs has just written.
    EXPECT_EQ("1 ", call("FileMerge", saved)) << lastBox();
    // The merged song waits on the clipboard for its paste: the saved note.
    ASSERT_NE(nullptr, ClipboardSong.song);
    CTrack* merged = nullptr;
    ASSERT_TRUE(ClipboardSong.song->GetTracks()->Lookup(0, &merged));
    ASSERT_EQ(1, merged->GetStreams()->GetAt(0)->GetLength());
    EXPECT_EQ(480, merged->GetStreams()->GetAt(0)->GetAt(0).GetTime());
    EXPECT_EQ(60, merged->GetStreams()->GetAt(0)->GetAt(0).GetKey());
    EXPECT_EQ("1 ", call("FileExtract", extracted)) << lastBox();
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(extracted.c_str()));
    // Opens the extracted copy and not the first file, so the note found below shows what
    // FileExtract wrote.
    EXPECT_EQ("1 ", call("FileOpen", extracted)) << lastBox();
    ASSERT_NE(song, CurrentSeq);
    CTrack* opened = nullptr;
    ASSERT_TRUE(CurrentSeq->GetTracks()->Lookup(0, &opened));
    ASSERT_EQ(1, opened->GetStreams()->GetAt(0)->GetLength());
    EXPECT_EQ(480, opened->GetStreams()->GetAt(0)->GetAt(0).GetTime());
    // More than the name is a wrong call; a number is no name.
    EXPECT_EQ("#ERROR#", run("(FileOpen \"a\" \"b\")"));
    EXPECT_EQ("QSL Error 003:\n  Wrong number of arguments\nFileOpen", lastBox());
    EXPECT_EQ("#ERROR#", run("(FileSaveAs 5)"));
    EXPECT_EQ("QSL Error 010:\n  Types do not match\n5", lastBox());
    // Every call above named its file or was refused; "(FileSave)" without arguments, by contrast,
    // goes through the menu.
    EXPECT_TRUE(g_commands.empty()) << "no menu command ran";
    DestroyAppSelection();
    // CurrentSeq now holds the opened song. It is destroyed before the former pointer is put back,
    // as nothing else in the test refers to it.
    CSeq::Destroy(CurrentSeq);
    CurrentSeq = previous;
    ClearClipboardSong();
    ::DeleteFileA(saved.c_str());
    ::DeleteFileA(extracted.c_str());
    ::RemoveDirectoryA(folder.c_str());
}

// "FileNew" with a name starts a new song from the template of that name
// in the templates' folder, untitled, without the template dialog.
TEST_F(QslInFrame, FileNewWithANameStartsAnUntitledSongFromThatTemplate)
{
    // The template goes into the folder the program really uses, so the name must not meet an
    // existing template.
    const std::string name = "qsltpl" + std::to_string(::GetCurrentProcessId());
    std::string folder = GetTemplateFolder();
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    const std::string templatePath = folder + name + ".tpl";
    CSeq* const previous = CurrentSeq;
    CSeq* song = CSeq::Create();
    // Track 2, key 64 and time 960 are checked again at the end, so an empty new song can't pass
    // for the template.
    CTrack* track = CTrack::Create(song, 2);
    CEvent note(CEvent::Note);
    note.SetKey(64);
    note.SetVel(90);
    note.SetDur(120);
    note.SetTime(960);
    CStream::Create(track, 1, CStream::RecordInTrack)->Append(note);
    *song->GetTitleString() = "From the template";
    CurrentSeq = song;
    // Fatal, because without the template file the rest of the test has nothing to start from.
    ASSERT_EQ("1 ", run(("(FileSaveAs \"" + templatePath + "\")").c_str())) << lastBox();

    // Only the bare name is passed; the folder and ".tpl" have to be added by the built-in. The
    // file is deleted right after, before a fatal check can leave the test early.
    EXPECT_EQ("1 ", run(("(FileNew \"" + name + "\")").c_str())) << lastBox();
    ::DeleteFileA(templatePath.c_str());
    ASSERT_NE(song, CurrentSeq);
    EXPECT_TRUE(IsSongUntitled());
    EXPECT_EQ("From the template", std::string(static_cast<const char*>(*CurrentSeq->GetTitleString())));
    CTrack* opened = nullptr;
    ASSERT_TRUE(CurrentSeq->GetTracks()->Lookup(2, &opened));
    ASSERT_EQ(1, opened->GetStreams()->GetAt(0)->GetLength());
    EXPECT_EQ(960, opened->GetStreams()->GetAt(0)->GetAt(0).GetTime());
    EXPECT_EQ(64, opened->GetStreams()->GetAt(0)->GetAt(0).GetKey());
    EXPECT_TRUE(g_commands.empty()) << "no menu command ran";
    DestroyAppSelection();
    CSeq::Destroy(CurrentSeq);
    CurrentSeq = previous;
}

// Presses the real Escape key once a script is running (the run polls the
// key's state, as a person's press reaches it) and holds it until the run
// ends, then releases it. A press that Wine drops (its key state is reset
// when the X focus moves) is pressed again while the run goes on.
class EscapePresser
{
public:
    EscapePresser()
        : m_thread([this] {
              // Waits for the script to start, as a press before that could be missed by the run.
              // m_stop ends the wait if the run never starts or is over before this thread sees
              // it.
              while (!::IsQslRunning() && !m_stop)
                  std::this_thread::yield();
              if (m_stop)
                  return;
              ::keybd_event(VK_ESCAPE, 0, 0, 0);
              while (::IsQslRunning() && !m_stop)
              {
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
                  // The high bit tells whether the key is down now. The run is asked about again
                  // after the sleep, so that a key is not pressed for a script that has just
                  // ended.
                  if (::IsQslRunning() && !(::GetAsyncKeyState(VK_ESCAPE) & 0x8000))
                      ::keybd_event(VK_ESCAPE, 0, 0, 0);
              }
              ::keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
          })
    {
    }
    ~EscapePresser()
    {
        // Set before the join, which would otherwise wait forever if no run started. The join
        // itself is required: destroying a thread that is still joinable ends the program.
        m_stop = true;
        m_thread.join();
    }

private:
    // Must stay declared before m_thread: members are built in this order, and the thread reads
    // the flag as soon as it starts.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST_F(QslInFrame, EscapeEndsAnEndlessLoopAndALongDelay)
{
    // Three ways of being busy: a loop that calls a built-in, a loop over a constant, and one long
    // call. Escape has to end each of them.
    for (const char* program : {"(while 1 (beep))", "(while 1 1)", "(delay 5000000)"})
    {
        SCOPED_TRACE(program);
        // The count of two boxes below is per program.
        s_boxes.clear();
        {
            // The inner block ends the presser before the checks, so its thread has finished and
            // released the key before the next program starts.
            EscapePresser presser;
            EXPECT_EQ("#ERROR#", run(program));
        }
        EXPECT_EQ(0, ::IsQslRunning());
        // The Escape box, then the cancellation's own error box.
        ASSERT_EQ(2u, s_boxes.size());
        // The low four bits of a message box's type hold its set of buttons.
        EXPECT_EQ(UINT(MB_OKCANCEL), s_boxes[0].type & 0xF);
        EXPECT_NE(std::string::npos, lastBox().find("022"));
        EXPECT_TRUE(::IsWindow(m_frame));
    }
}

} // namespace
