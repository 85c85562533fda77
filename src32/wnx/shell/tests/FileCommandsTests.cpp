// The File menu's song commands on files of the test's own: open of good,
// damaged, empty and missing files, the question about unsaved changes,
// Save As through the file dialog (its type following the typed name), the
// recent-files list, the default extensions and the song's statistics.
#include "src32/wnx/shell/tests/SongFileFixture.h"
#include "src32/wnx/shell/tests/TestFiles.h"
#include "src32/wnx/shell/tests/SongNotes.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqBag.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/file/CurrentSong.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/file/FileDialogs.h"
#include "src32/wnx/shell/file/FilePaths.h"
#include "src32/wnx/shell/file/FileResult.h"
#include "src32/wnx/shell/file/FileStats.h"
#include "src32/wnx/shell/file/RecentFiles.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/file/TemplateDialog.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/nxinit/WindowClasses.h"
#include "src32/wnx/shell/tests/FileDialogDriver.h"

namespace {

// A format 1 file of 480 ticks a quarter: notes at times and lengths that a
// coarser resolution could not hold.
const unsigned char kFineSong[] = {
    'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x01, 0xE0,
    'M', 'T', 'r', 'k', 0, 0, 0, 36,
    0x00, 0x90, 60, 100,        // 0: C4 on
    0x07, 0x91, 64, 90,         // 7: E4 on, channel 2
    0x0D, 0x80, 60, 0,          // 20: C4 off
    0x83, 0x56, 0x81, 64, 0,    // 490: E4 off
    0x03, 0x90, 67, 1,          // 493: G4 on
    0x85, 0x4B, 0x80, 67, 0,    // 1240: G4 off
    0x00, 0xFF, 0x2F, 0x00};

// A work file whose first record, the resolution, holds 5 ticks a quarter:
// a value no song has.
const unsigned char kDamagedWork[] = {'N', 'O', 'R', 'V', 'A', 'N', 'T', 'A', 0x1A, 0x00, 0x03,
                                      10, 2, 0, 0, 0, 5, 0, 0xFF};

// A format 0 file whose track starts with a note's two data bytes and no
// status before them, then holds a note: only out of step could it be read.
const unsigned char kStrayBytesSong[] = {
    'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
    'M', 'T', 'r', 'k', 0, 0, 0, 14,
    0x00, 0x3C, 0x64,
    0x00, 0x90, 0x3E, 0x64, 0x78, 0x3E, 0x00,
    0x00, 0xFF, 0x2F, 0x00};

// The answer the test gives to every Yes/No/Cancel question, and the texts.
int s_threeWayAnswer = IDCANCEL;
std::vector<std::string> s_asked;
int ThreeWayBox(HWND, const char* text, const char*, UINT type)
{
    s_asked.push_back(text ? text : "");
    if ((type & MB_TYPEMASK) == MB_YESNOCANCEL)
        return s_threeWayAnswer;
    return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
}

class FileCommands : public SongFileFixture
{
};

TEST(FilePaths, ExtensionsFoldersAndTypedNames)
{
    struct Case
    {
        const char* path;
        const char* extension;
        bool replace;
        const char* expected;
    } cases[] = {
        {"C:\\a\\song", ".wrk", false, "C:\\a\\song.wrk"},
        {"C:\\a\\song.txt", ".wrk", false, "C:\\a\\song.txt.wrk"},
        {"C:\\a\\song.MID", ".wrk", false, "C:\\a\\song.MID"},
        {"C:\\a\\song.mid", ".tpl", true, "C:\\a\\song.tpl"},
        {"C:\\a\\song.mff", ".mid", true, "C:\\a\\song.mff.mid"},
        {"C:\\my.dir\\song", ".bun", false, "C:\\my.dir\\song.bun"},
    };
    for (const Case& c : cases)
    {
        char path[MAX_PATH];
        lstrcpyA(path, c.path);
        AddDefaultExtension(path, c.extension, c.replace);
        EXPECT_STREQ(c.expected, path) << c.path << " + " << c.extension;
    }

    SetLastFolder("C:\\start");
    RememberFolder("name.wrk");
    EXPECT_STREQ("C:\\start", GetLastFolder());
    RememberFolder("D:\\song.wrk");
    EXPECT_STREQ("D:\\", GetLastFolder());
    RememberFolder("D:\\Music\\Songs\\song.wrk");
    EXPECT_STREQ("D:\\Music\\Songs", GetLastFolder());
    char bare[MAX_PATH] = "take.mid";
    PutLastFolderInFront(bare);
    EXPECT_STREQ("D:\\Music\\Songs\\take.mid", bare);

    // The save dialog: a typed extension chooses its type, a chosen type
    // puts its extension on the name.
    EXPECT_EQ(SaveRiffMidi1, FollowTypedName("song.rmi", SaveNormal));
    EXPECT_EQ(SaveMidi0, FollowTypedName("song.mid", SaveNormal));
    EXPECT_EQ(SaveMidi1, FollowTypedName("song.mid", SaveMidi1));
    EXPECT_EQ(SaveBundle, FollowTypedName("song.bun", SaveMidi1));
    EXPECT_EQ(SaveNormal, FollowTypedName("song.xyz", SaveNormal));
    EXPECT_EQ(SaveNormal, FollowTypedName("song.m", SaveNormal));
    char name[MAX_PATH] = "";
    FollowChosenType(name, SaveTemplate);
    EXPECT_STREQ("*.tpl", name);
    lstrcpyA(name, "song.mid");
    FollowChosenType(name, SaveNormal);
    EXPECT_STREQ("song.wrk", name);
    EXPECT_EQ(SaveMidi1, SaveTypeOfFileType(CSeq::MidiFile1));
    EXPECT_EQ(SaveOldFormat, SaveTypeOfFileType(CSeq::WorkFileV2));

    // Menu texts of the recent files.
    SetLastFolder("C:\\Other");
    EXPECT_EQ("C:\\Music\\...\\Demo.wrk", ShortenMenuPath("C:\\Music\\Songs\\Old\\Demo.wrk"));
    EXPECT_EQ("C:\\Music\\Song\\Demo.wrk", ShortenMenuPath("C:\\Music\\Song\\Demo.wrk"));
    EXPECT_EQ("C:\\Demo.wrk", ShortenMenuPath("C:\\Demo.wrk"));
    SetLastFolder("c:\\music\\songs\\old");
    EXPECT_EQ("Demo.wrk", ShortenMenuPath("C:\\Music\\Songs\\Old\\Demo.wrk"));
}

TEST_F(FileCommands, RecentFilesShiftNewestFirstAndShowInTheFileMenu)
{
    SetLastFolder("C:\\Elsewhere");
    const std::string key = "Software\\Norvanta Music Software\\Norvanta Zelta Brix\\6.0\\Recent Files List";
    auto list = [&] {
        std::vector<std::string> files;
        for (int i = 0; i < 4; ++i)
            files.push_back(StringValue(HKEY_CURRENT_USER, key, ("File" + std::to_string(i)).c_str()));
        return files;
    };
    for (const char* path : {"C:\\a.wrk", "C:\\b.wrk", "C:\\c.wrk", "C:\\d.wrk"})
        AddRecentFile(path);
    EXPECT_EQ((std::vector<std::string>{"C:\\d.wrk", "C:\\c.wrk", "C:\\b.wrk", "C:\\a.wrk"}), list());
    AddRecentFile("c:\\D.WRK"); // already first: nothing moves
    EXPECT_EQ((std::vector<std::string>{"C:\\d.wrk", "C:\\c.wrk", "C:\\b.wrk", "C:\\a.wrk"}), list());
    AddRecentFile("C:\\b.wrk"); // third becomes first, the fourth stays
    EXPECT_EQ((std::vector<std::string>{"C:\\b.wrk", "C:\\d.wrk", "C:\\c.wrk", "C:\\a.wrk"}), list());
    AddRecentFile("C:\\c.wrk"); // third again
    EXPECT_EQ((std::vector<std::string>{"C:\\c.wrk", "C:\\b.wrk", "C:\\d.wrk", "C:\\a.wrk"}), list());
    AddRecentFile("C:\\Music\\Songs\\Old\\Demo.wrk"); // a fifth pushes the oldest out
    EXPECT_EQ((std::vector<std::string>{"C:\\Music\\Songs\\Old\\Demo.wrk", "C:\\c.wrk", "C:\\b.wrk", "C:\\d.wrk"}),
              list());

    HMENU file = ::GetSubMenu(::GetMenu(FrameWindow), 0);
    char item[MAX_PATH] = "";
    ::GetMenuStringA(file, RecentFileFirstCommand, item, sizeof item, MF_BYCOMMAND);
    EXPECT_STREQ("&1 C:\\Music\\...\\Demo.wrk", item);
    ::GetMenuStringA(file, RecentFileFirstCommand + 3, item, sizeof item, MF_BYCOMMAND);
    EXPECT_STREQ("&4 C:\\d.wrk", item);
    // One separator however often the list is rebuilt.
    const int count = ::GetMenuItemCount(file);
    RebuildRecentFilesMenu();
    EXPECT_EQ(count, ::GetMenuItemCount(file));

    // An entry whose file is gone is reported and stays in the list.
    AddRecentFile(Path("gone.wrk").c_str());
    CSeq* song = CurrentSeq;
    EXPECT_FALSE(OpenRecentFile(0));
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_EQ(Text(IDS_CANNOT_OPEN_FILE), s_boxes[0].text);
    EXPECT_EQ(song, CurrentSeq);
    EXPECT_EQ(Path("gone.wrk"), list()[0]);
}

TEST_F(FileCommands, AFileThatCannotBeReadIsReportedAndTheCurrentSongStays)
{
    CSeq* current = CurrentSeq;
    const std::string good = Write("good.mid", kFineSong, sizeof kFineSong);
    ASSERT_TRUE(OpenFileCommand(good.c_str()));
    current = CurrentSeq;
    ++ChangeCounter;
    s_answer = IDNO;

    struct Case
    {
        std::string path;
        UINT message;
    } cases[] = {
        {Write("damaged.mid", "MThd junk", 9), IDS_NOT_A_SONG_FILE},
        {Write("cut.mid", kFineSong, 30), IDS_CANNOT_READ_FILE},
        {Write("text.wrk", "just some words, no song at all", 31), IDS_NOT_A_SONG_FILE},
        {Write("out of range.wrk", kDamagedWork, sizeof kDamagedWork), IDS_CANNOT_READ_FILE},
        {Write("stray bytes.mid", kStrayBytesSong, sizeof kStrayBytesSong), IDS_CANNOT_READ_FILE},
        {Path("missing.mid"), IDS_CANNOT_OPEN_FILE},
    };
    SetShellMessageBoxFunction(ThreeWayBox);
    for (const Case& c : cases)
    {
        s_asked.clear();
        s_threeWayAnswer = IDNO; // do not save the changes first
        EXPECT_FALSE(OpenFileCommand(c.path.c_str())) << c.path;
        ASSERT_EQ(2u, s_asked.size()) << c.path;
        EXPECT_EQ(Text(c.message), s_asked[1]) << c.path;
        EXPECT_EQ(current, CurrentSeq);
        EXPECT_STREQ(good.c_str(), GetSongFileName(SongFullPath));
        EXPECT_NE(0u, ChangeCounter) << "the changes are still there to be saved";
    }

    // An empty file becomes a new song (the Normal template is not there:
    // no message) that File Save then writes into the file.
    s_asked.clear();
    const std::string empty = Write("empty.wrk", "", 0);
    EXPECT_TRUE(OpenFileCommand(empty.c_str()));
    EXPECT_EQ(1u, s_asked.size()) << "only the question about the changes";
    EXPECT_NE(current, CurrentSeq);
    EXPECT_STREQ(empty.c_str(), GetSongFileName(SongFullPath));
    EXPECT_EQ(0u, CountSongEvents());
    ASSERT_TRUE(SaveSongFileAs(false, nullptr));
    EXPECT_LT(0u, ReadWholeFile(empty).size()) << "written";
}

TEST_F(FileCommands, ASongKeepsItsResolutionAndNotesThroughSaveAsAndReopen)
{
    const std::string original = Write("fine.mid", kFineSong, sizeof kFineSong);
    ASSERT_TRUE(OpenFileCommand(original.c_str()));
    EXPECT_EQ(480, CurrentSeq->GetPPQ());
    const std::vector<SongNote> notes = SongNotes(CurrentSeq);
    ASSERT_EQ(3u, notes.size());
    EXPECT_EQ((SongNote{7, 1, 64, 90, 483}), notes[1]);
    EXPECT_EQ("fine.mid  - Norvanta Zelta Brix", Caption());
    ++ChangeCounter;
    UpdateFrameTitle();
    EXPECT_EQ("fine.mid* - Norvanta Zelta Brix", Caption());

    // Save As through the dialog: the typed extension picks the type.
    {
        FileDialogDriver dialogs({"as work.wrk", "as midi.mid"});
        ASSERT_TRUE(SaveSongFileAs(true, nullptr)) << (s_boxes.empty() ? "" : s_boxes.back().text);
        EXPECT_EQ(CSeq::WorkFile, CurrentSeq->GetFileType());
        EXPECT_STREQ(Path("as work.wrk").c_str(), GetSongFileName(SongFullPath));
        EXPECT_EQ(0u, ChangeCounter);
        ASSERT_TRUE(SaveSongFileAs(true, nullptr));
        EXPECT_EQ(CSeq::MidiFile0, CurrentSeq->GetFileType());
        EXPECT_STREQ(Path("as midi.mid").c_str(), GetSongFileName(SongFullPath));
        EXPECT_EQ(2u, dialogs.Captions().size());
    }
    FileStatsRecord stats;
    ASSERT_TRUE(ReadFileStats(CurrentSeq, &stats));
    EXPECT_EQ(1u, stats.revision) << "Save As starts the statistics again";
    // Saves without changes in between count no new revision.
    ASSERT_TRUE(SaveSongFileAs(false, nullptr));
    ASSERT_TRUE(ReadFileStats(CurrentSeq, &stats));
    EXPECT_EQ(1u, stats.revision);

    {
        // The work file through the Open dialog, the MIDI file by its name.
        FileDialogDriver dialogs({"as work.wrk"});
        ASSERT_TRUE(OpenFileCommand(nullptr));
        EXPECT_STREQ(Path("as work.wrk").c_str(), GetSongFileName(SongFullPath));
        EXPECT_EQ(480, CurrentSeq->GetPPQ());
        EXPECT_EQ(notes, SongNotes(CurrentSeq));
    }
    ASSERT_TRUE(OpenFileCommand(Path("as midi.mid").c_str()));
    EXPECT_EQ(480, CurrentSeq->GetPPQ());
    EXPECT_EQ(notes, SongNotes(CurrentSeq));
    // A file that exists under its name opens as it is, whatever its
    // extension.
    ASSERT_TRUE(OpenFileCommand(Write("fine.mff", kFineSong, sizeof kFineSong).c_str()));
    EXPECT_EQ(notes, SongNotes(CurrentSeq));
    EXPECT_TRUE(s_boxes.empty()) << s_boxes[0].text;

    // A name given to Save As keeps the song's type whatever its extension.
    ASSERT_TRUE(SaveSongFileAs(true, "named.bun"));
    EXPECT_EQ(CSeq::MidiFile1, CurrentSeq->GetFileType());
    EXPECT_EQ("MThd", ReadWholeFile(Path("named.bun")).substr(0, 4));
}

// What the Open dialog lists under its first filter ("All Song Files"),
// read from its file list once the list shows something, before the name
// is typed and OK pressed; a thread timer runs inside the dialog's loop.
struct OpenDialogLister
{
    static inline std::vector<std::string> listed;
    static inline std::string typed;
    static inline int ticks = 0;

    static BOOL CALLBACK findList(HWND window, LPARAM found)
    {
        char cls[32] = "";
        ::GetClassNameA(window, cls, sizeof cls);
        if (lstrcmpA(cls, WC_LISTVIEWA) != 0)
            return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    static BOOL CALLBACK findDialog(HWND window, LPARAM found)
    {
        char cls[16] = "";
        ::GetClassNameA(window, cls, sizeof cls);
        if (!::IsWindowVisible(window) || lstrcmpA(cls, "#32770") != 0 || !::GetDlgItem(window, cmb1))
            return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        HWND dialog = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&dialog));
        if (!dialog || !listed.empty())
            return;
        HWND list = nullptr;
        ::EnumChildWindows(dialog, findList, reinterpret_cast<LPARAM>(&list));
        const int count = list ? static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
        // The list is filled as the dialog starts; a bounded wait for it.
        if (count == 0 && ++ticks < 100)
            return;
        for (int i = 0; i < count; ++i)
        {
            char text[MAX_PATH] = "";
            LVITEMA item = {};
            item.iSubItem = 0;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            listed.push_back(text);
        }
        if (listed.empty())
            listed.push_back("(nothing listed)");
        ::SendMessageA(FileDialogNameField(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    }
};

TEST_F(FileCommands, TheOpenDialogListsEveryKindOfSongItReadsAndOpensAKaraokeFile)
{
    // Karaoke files are Standard MIDI Files under their own extension.
    for (const char* name : {"a.wrk", "b.mid", "c.mff", "d.kar", "e.rmi", "f.bun"})
        Write(name, kFineSong, sizeof kFineSong);
    Write("notes.txt", "text", 4);

    OpenDialogLister::listed.clear();
    OpenDialogLister::ticks = 0;
    OpenDialogLister::typed = "d.kar";
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, OpenDialogLister::onTimer);
    const bool opened = OpenFileCommand(nullptr);
    ::KillTimer(nullptr, timer);

    std::vector<std::string> listed;
    for (std::string name : OpenDialogLister::listed)
    {
        // The list may show names without their extensions.
        std::transform(name.begin(), name.end(), name.begin(), [](char c) { return static_cast<char>(::tolower(c)); });
        listed.push_back(name.substr(0, name.find('.')));
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d", "e", "f"}), listed);
    ASSERT_TRUE(opened) << (s_boxes.empty() ? "" : s_boxes.back().text);
    EXPECT_STREQ(Path("d.kar").c_str(), GetSongFileName(SongFullPath));
    EXPECT_EQ(3u, SongNotes(CurrentSeq).size());
}

TEST_F(FileCommands, ASaveAsThatIsRefusedOrFailsLeavesTheSongsFileType)
{
    // A work file of its own; Save As to a MIDI name then stops short, and
    // File Save must still write a work file under the work file's name.
    const std::string work = Path("kept.wrk");
    ASSERT_TRUE(SaveSongFileAs(true, work.c_str()));
    ASSERT_EQ(CSeq::WorkFile, CurrentSeq->GetFileType());
    Write("taken.mid", kFineSong, sizeof kFineSong);
    // A file another program holds open cannot be written.
    Write("locked.mid", kFineSong, sizeof kFineSong);
    HANDLE lock = ::CreateFileA(Path("locked.mid").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);

    const struct
    {
        const char* name;
        int replace; // the answer to "Replace?"
    } cases[] = {{"taken.mid", IDNO}, {"locked.mid", IDYES}};
    for (const auto& c : cases)
    {
        s_answer = c.replace;
        {
            FileDialogDriver dialogs({c.name});
            EXPECT_FALSE(SaveSongFileAs(true, nullptr)) << c.name;
        }
        EXPECT_EQ(CSeq::WorkFile, CurrentSeq->GetFileType()) << c.name;
        EXPECT_STREQ(work.c_str(), GetSongFileName(SongFullPath)) << c.name;
        ::DeleteFileA(work.c_str());
        ASSERT_TRUE(SaveSongFileAs(false, nullptr)) << c.name;
        const std::string written = ReadWholeFile(work);
        ASSERT_LT(4u, written.size()) << c.name;
        EXPECT_NE("MThd", written.substr(0, 4)) << c.name;
    }
    ::CloseHandle(lock);
    EXPECT_EQ(sizeof kFineSong, ReadWholeFile(Path("taken.mid")).size()) << "No replaces nothing";
    EXPECT_EQ(sizeof kFineSong, ReadWholeFile(Path("locked.mid")).size()) << "the file held open stays";
    // The failed write is reported: why (another program is using the
    // file), and that the file was not saved and the one there kept.
    char kept[MAX_PATH + 256] = "";
    std::snprintf(kept, sizeof kept, Text(IDS_SAVE_OLD_FILE_KEPT).c_str(), Path("locked.mid").c_str());
    bool reported = false;
    for (const Box& box : s_boxes)
        reported = reported || box.text == Text(IDS_FILE_IN_USE) + "\n\n" + kept;
    EXPECT_TRUE(reported) << (s_boxes.empty() ? "no box" : s_boxes.back().text);
}

TEST_F(FileCommands, AskingToSaveChangesYesNoAndCancel)
{
    const std::string path = Write("asked.mid", kFineSong, sizeof kFineSong);
    ASSERT_TRUE(OpenFileCommand(path.c_str()));
    const std::string before = ReadWholeFile(path);
    SetShellMessageBoxFunction(ThreeWayBox);

    // Cancel: stop, nothing written, the changes stay.
    ChangeCounter = 3;
    s_asked.clear();
    s_threeWayAnswer = IDCANCEL;
    EXPECT_FALSE(QuerySaveChanges());
    ASSERT_EQ(1u, s_asked.size());
    EXPECT_EQ("asked.mid" + Text(IDS_SAVE_CHANGES), s_asked[0]);
    EXPECT_EQ(3u, ChangeCounter);
    EXPECT_EQ(before, ReadWholeFile(path));
    CSeq* song = CurrentSeq;
    EXPECT_FALSE(OpenFileCommand(path.c_str())) << "Cancel also stops an open";
    EXPECT_EQ(song, CurrentSeq);

    // No: go on without saving.
    s_threeWayAnswer = IDNO;
    EXPECT_TRUE(QuerySaveChanges());
    EXPECT_EQ(before, ReadWholeFile(path));
    EXPECT_EQ(3u, ChangeCounter);

    // Yes: saved into its file, no changes left.
    CurrentSeq->SetFileType(CSeq::WorkFile);
    s_threeWayAnswer = IDYES;
    EXPECT_TRUE(QuerySaveChanges());
    EXPECT_EQ(0u, ChangeCounter);
    EXPECT_NE(before, ReadWholeFile(path));
    EXPECT_EQ(" - Norvanta Zelta Brix", Caption().substr(Caption().size() - 22));
    // Without changes there is no question.
    s_asked.clear();
    EXPECT_TRUE(QuerySaveChanges());
    EXPECT_TRUE(s_asked.empty());
}

TEST_F(FileCommands, EachFileResultHasItsMessage)
{
    // BadData, from a damaged record or from the audio engine, which shows
    // nothing itself while a song is read or written, is a file that
    // cannot be read or was not written.
    const struct
    {
        int result;
        FileAccess access;
        UINT message; // 0: none
    } cases[] = {{CSeq::Ok, FileRead, 0},
                 {CSeq::Ok, FileWrite, 0},
                 {CSeq::BadData, FileRead, IDS_CANNOT_READ_FILE},
                 {CSeq::BadData, FileWrite, IDS_CANNOT_WRITE_FILE},
                 {CSeq::BadFormat, FileRead, IDS_NOT_A_SONG_FILE},
                 {CSeq::CannotOpen, FileRead, IDS_CANNOT_OPEN_FILE},
                 {CSeq::CannotOpen, FileWrite, IDS_CANNOT_OPEN_FILE},
                 {CSeq::ReadError, FileRead, IDS_CANNOT_READ_FILE},
                 {CSeq::WriteError, FileWrite, IDS_CANNOT_WRITE_FILE},
                 {CSeq::OutOfMemory, FileRead, IDS_FILE_OUT_OF_MEMORY},
                 {CSeq::OutOfMemory, FileWrite, IDS_FILE_OUT_OF_MEMORY}};
    for (const auto& c : cases)
    {
        s_boxes.clear();
        ReportFileResult(c.result, c.access);
        if (!c.message)
            EXPECT_TRUE(s_boxes.empty()) << c.result << " " << c.access;
        else
        {
            ASSERT_EQ(1u, s_boxes.size()) << c.result << " " << c.access;
            EXPECT_EQ(Text(c.message), s_boxes[0].text) << c.result << " " << c.access;
        }
    }
    EXPECT_EQ("(Untitled)", std::string(GetSongFileName(SongTitle)));
    EXPECT_TRUE(IsSongUntitled());
}

TEST_F(FileCommands, ATemplateOpensUntitledWithTheUsersNameAndAMissingNormalIsNoError)
{
    HKEY product = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_LOCAL_MACHINE,
                                               "Software\\Norvanta Music Software\\Norvanta Zelta Brix\\6.0", 0,
                                               nullptr, 0, KEY_ALL_ACCESS, nullptr, &product, nullptr));
    const char user[] = "Ada Player";
    ::RegSetValueExA(product, "User Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(user), sizeof user);
    ::RegCloseKey(product);

    const std::string band = Write("Band.tpl", kFineSong, sizeof kFineSong);
    ASSERT_TRUE(OpenSongFile(band.c_str(), true));
    EXPECT_TRUE(IsSongUntitled());
    EXPECT_STREQ("Ada Player", *CurrentSeq->GetAuthorString());
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    EXPECT_EQ("Copyright \xA9 " + std::to_string(now.wYear) + " by Ada Player",
              std::string(*CurrentSeq->GetCopyrightString()));
    EXPECT_EQ(3u, SongNotes(CurrentSeq).size());

    ++ChangeCounter;
    s_answer = IDNO;
    SetShellMessageBoxFunction(ThreeWayBox);
    s_threeWayAnswer = IDNO;
    s_asked.clear();
    EXPECT_FALSE(OpenSongFile(Path("Normal.tpl").c_str(), true));
    EXPECT_EQ(1u, s_asked.size()) << "the question about the changes only";
    EXPECT_EQ(0u, CountSongEvents()) << "an empty new song";
    EXPECT_EQ(0u, ChangeCounter);
    EXPECT_TRUE(IsSongUntitled());
}

DWORD s_clock = 0;
DWORD TestClock()
{
    return s_clock;
}

TEST_F(FileCommands, StatisticsCountEditingTimeRevisionsAndMendABadCreationDate)
{
    DWORD (*kept)() = FileStatsClock;
    FileStatsClock = TestClock;
    s_clock = 0xFFFFFFFFu - 1000; // the system timer about to wrap
    UpdateFileStats(CurrentSeq, false); // a new record, and the mark
    FileStatsRecord record;
    ASSERT_TRUE(ReadFileStats(CurrentSeq, &record));
    EXPECT_EQ(16u, record.size);
    EXPECT_EQ(1u, record.revision);
    EXPECT_LT(0, record.created);
    EXPECT_TRUE(s_boxes.empty());

    s_clock += 3 * 3600 * 1000 + 2500; // past the wrap
    ChangeCounter = 1;
    UpdateFileStats(CurrentSeq, true);
    ChangeCounter = 0;
    UpdateFileStats(CurrentSeq, true);
    ASSERT_TRUE(ReadFileStats(CurrentSeq, &record));
    EXPECT_EQ(3u * 3600 + 2, record.editingSeconds);
    EXPECT_EQ(2u, record.revision) << "only the update with changes counts";

    // A record from a pre-release, created "before 1970".
    CSeqBag* bag = nullptr;
    ASSERT_TRUE(CurrentSeq->GetBags()->Find(kFileStatsBag, &bag));
    const unsigned char bad[16] = {16, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 1, 0, 0, 0};
    bag->SetData(bad, sizeof bad);
    CheckFileCreationDate(CurrentSeq);
    ASSERT_TRUE(ReadFileStats(CurrentSeq, &record));
    EXPECT_LT(0, record.created);
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_EQ(Text(IDS_BAD_CREATION_DATE), s_boxes[0].text);
    CheckFileCreationDate(CurrentSeq);
    EXPECT_EQ(1u, s_boxes.size()) << "a good date is left alone";
    FileStatsClock = kept;
}

// Picks the template named s_pick in the "NEW" dialog by a double click.
std::string s_pick;
void CALLBACK PickTemplate(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = ::GetActiveWindow();
    HWND list = dialog ? ::GetDlgItem(dialog, IDC_TEMPLATE_LIST) : nullptr;
    if (!list)
        return;
    const LRESULT index =
        ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(s_pick.c_str()));
    ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_TEMPLATE_LIST, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
}

TEST_F(FileCommands, TheTemplateListOffersTheFoldersTemplatesAndNormal)
{
    std::string chosen;
    ASSERT_TRUE(RunTemplateDialog(m_folder, &chosen)) << "no templates: Normal without a question";
    EXPECT_EQ("Normal", chosen);

    Write("Band.tpl", "x", 1);
    ::SetFileAttributesA(Write("Secret.tpl", "x", 1).c_str(), FILE_ATTRIBUTE_HIDDEN);
    ::CreateDirectoryA(Path("Folder.tpl").c_str(), nullptr);
    Write("song.wrk", "x", 1);
    EXPECT_EQ((std::vector<std::string>{"Band", "Normal"}), ListTemplates(m_folder));

    s_pick = "Band";
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, PickTemplate);
    ASSERT_TRUE(RunTemplateDialog(m_folder, &chosen));
    ::KillTimer(nullptr, timer);
    EXPECT_EQ("Band", chosen);
    ::SetFileAttributesA(Path("Secret.tpl").c_str(), FILE_ATTRIBUTE_NORMAL);
    ::RemoveDirectoryA(Path("Folder.tpl").c_str());
}

} // namespace
