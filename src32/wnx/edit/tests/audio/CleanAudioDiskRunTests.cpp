// Clean Audio Disk as a user runs it, in the Wine prefix that the host-side
// step clean-audio-disk-run.sh makes for it: no drive maps the Linux root,
// and C:\CleanDisk holds a damaged work file and a folder link loop. The
// tests add work files that name some of the audio data folder's files
// (one name in capitals), run the dialog, and check that exactly the
// unnamed engine files are listed and deleted. Elsewhere the suite skips:
// the search walks every drive and the dialog deletes files.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "src32/wnx/edit/tests/AudioBoxFixture.h"
#include "src32/wnx/edit/audio/AudioDiskIds.h"
#include "src32/wnx/edit/audio/AudioDiskScan.h"
#include "src32/wnx/edit/audio/CleanAudioDiskDialog.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/tests/FileDialogDriver.h"
#include "util/files/BufDiskFile.h"

using namespace WorkTest;

namespace {

// Made by clean-audio-disk-run.sh: a damaged work file and a link loop.
const char kTree[] = "C:\\CleanDisk";
const char kCaption[] = "Clean Audio Disk";

class CleanAudioDiskRun : public AudioBoxFixture
{
protected:
    void SetUp() override
    {
        if (!std::getenv("VLW_CLEAN_DISK_PREFIX"))
            GTEST_SKIP() << "VLW_CLEAN_DISK_PREFIX is not set (run by the host-side step clean-audio-disk-run.sh)";
        // The search walks every drive and the dialog deletes: never in a
        // prefix where a drive shows the Linux root.
        for (char letter = 'A'; letter <= 'Z'; ++letter)
        {
            const std::string root = std::string(1, letter) + ":\\";
            if (::GetDriveTypeA(root.c_str()) == DRIVE_NO_ROOT_DIR)
                continue;
            ASSERT_FALSE(PathExists(root + "etc\\passwd") || PathExists(root + "proc\\self")) << root << " maps the Linux root";
        }
        ASSERT_TRUE(PathExists(std::string(kTree) + "\\BROKEN.WRK")) << "the step's seeded tree is missing";
        AudioBoxFixture::SetUp();
        m_songs = std::string(kTree) + "\\Songs";
        ::CreateDirectoryA(m_songs.c_str(), nullptr);
        ::CreateDirectoryA((m_songs + "\\Deeper").c_str(), nullptr);
    }
    void TearDown() override
    {
        if (m_songs.empty())
            return;
        CurrentSeq = nullptr;
        ChangeCounter = 0;
        SetSongFileName(nullptr);
        for (const std::string& file : m_written)
            ::DeleteFileA(file.c_str());
        ::RemoveDirectoryA((m_songs + "\\Deeper").c_str());
        ::RemoveDirectoryA(m_songs.c_str());
        AudioBoxFixture::TearDown();
    }

    // An audio file of the data folder.
    std::string AudioFile(const char* name)
    {
        const std::string path = DataFile(name);
        EXPECT_TRUE(PictureTestWriteWave(path, ClipTestRamp(0, 500)));
        return path;
    }
    // A work file whose one audio track has a clip over each file.
    CSeq* WorkFile(const std::string& path, std::initializer_list<std::string> audio)
    {
        CSeq* song = NewSong(CSeq::WorkFile);
        CTrack* track = CTrack::Create(song, 1);
        track->SetPort(-1);
        CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
        long time = 0;
        for (const std::string& file : audio)
        {
            AddWave(stream, ClipOver(file, 0, 500), time);
            time += 480;
        }
        CBufDiskFile out(8192);
        EXPECT_TRUE(out.Open(path.c_str(), CFile::OpenCreate)) << path;
        EXPECT_EQ(CSeq::Ok, song->Save(out)) << path;
        EXPECT_TRUE(out.Close());
        m_written.push_back(path);
        return song;
    }

    // Runs the dialog with steps, then closes it if a step left it open.
    void RunDialog(std::function<void(HWND)> act)
    {
        DialogScript script({{kCaption, [&](HWND dialog) {
                                  act(dialog);
                                  if (::IsWindow(dialog))
                                      ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                              }}});
        vlwtest::BoxAnswerer questions(AnswerQuestions());
        EXPECT_EQ(1, CleanAudioDiskDialog());
        EXPECT_EQ(1u, script.Done());
        EXPECT_FALSE(script.Stalled());
    }

    static void Click(HWND dialog, int id)
    {
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
    }

    std::string m_songs;
    std::vector<std::string> m_written;
};

TEST_F(CleanAudioDiskRun, TheListIsExactlyTheUnnamedEngineFilesAndOnlyTheyAreDeleted)
{
    const std::string kept1 = AudioFile("KEPT1.WA~"), kept2 = AudioFile("kept2.wa~"), kept3 = AudioFile("Kept3.tmp");
    const std::string unused1 = AudioFile("unused1.wa~"), unused2 = AudioFile("UNUSED2.WA~"),
                      unused3 = AudioFile("unused3.TMP");
    const std::string own = AudioFile("own.wav"); // not the engine's: never listed
    // The first work file names its file in capitals, as the data folder
    // spells it in small letters elsewhere; the current song is saved.
    CSeq* current = WorkFile(m_songs + "\\first.wrk", {kept1});
    WorkFile(m_songs + "\\Deeper\\SECOND.WRK", {kept2, kept3});
    CurrentSeq = current;
    SetSongFileName((m_songs + "\\first.wrk").c_str());
    ChangeCounter = 0;

    std::vector<std::string> listed, afterDelete;
    std::string status;
    bool deleteAllEnabled = true;
    RunDialog([&](HWND dialog) {
        Click(dialog, IDC_CLEAN_FIND);
        listed = DialogScript::Items(dialog, IDC_CLEAN_LIST);
        status = DialogScript::WindowText(::GetDlgItem(dialog, IDC_CLEAN_STATUS));
        ::SendDlgItemMessageA(dialog, IDC_CLEAN_LIST, LB_SETCURSEL, 1, 0);
        Click(dialog, IDC_CLEAN_DELETE);
        afterDelete = DialogScript::Items(dialog, IDC_CLEAN_LIST);
        Click(dialog, IDC_CLEAN_DELETE_ALL);
        deleteAllEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_CLEAN_DELETE_ALL)) != 0;
    });

    std::vector<std::string> expected = {ComparablePath(unused1), ComparablePath(unused2), ComparablePath(unused3)};
    std::sort(expected.begin(), expected.end(),
              [](const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) < 0; });
    EXPECT_EQ(expected, listed);
    EXPECT_EQ("3 files found.", status);
    EXPECT_EQ((std::vector<std::string>{expected[0], expected[2]}), afterDelete) << "Delete takes the selected one";
    EXPECT_FALSE(deleteAllEnabled);
    for (const std::string& gone : {unused1, unused2, unused3})
        EXPECT_FALSE(PathExists(gone)) << gone;
    for (const std::string& stays : {kept1, kept2, kept3, own})
        EXPECT_TRUE(PathExists(stays)) << stays;
    // The questions, and the damaged work file reported without stopping
    // the search.
    const std::string broken = LoadProgramString(IDS_CLEAN_WORK_FILE_UNREADABLE) + kTree + "\\BROKEN.WRK";
    EXPECT_EQ((std::vector<std::string>{LoadProgramString(IDS_AUDIO_NO_UNDO_WARNING), broken,
                                        LoadProgramString(IDS_CLEAN_DELETE_ALL)}),
              s_boxes);
}

// A changed song must be saved before the search: clips recorded since the
// last save would otherwise be listed as unused. A save the user cancels,
// or one that fails, ends the dialog without searching.
TEST_F(CleanAudioDiskRun, AChangedSongThatIsNotSavedScansNothing)
{
    const std::string recorded = AudioFile("recorded.wa~");
    struct Case
    {
        const char* what;
        const char* songPath; // null: untitled, the Save As dialog is cancelled
    } cases[] = {{"cancelled Save As", nullptr}, {"failed save", "C:\\CleanDisk\\no such folder\\song.wrk"}};
    for (const Case& c : cases)
    {
        CSeq* song = NewSong(CSeq::WorkFile);
        CTrack* track = CTrack::Create(song, 1);
        track->SetPort(-1);
        AddWave(CStream::Create(track, 1, CStream::RecordInTrack), ClipOver(recorded, 0, 500), 0);
        CurrentSeq = song;
        SetSongFileName(c.songPath);
        ChangeCounter = 2;
        s_boxes.clear();
        std::vector<std::string> listed;
        bool ended = false;
        {
            FileDialogDriver saveAs({""});
            vlwtest::BoxAnswerer questions(AnswerQuestions());
            DialogScript script({{kCaption, [&](HWND dialog) { DialogScript::Command(dialog, IDC_CLEAN_FIND); }}});
            EXPECT_EQ(1, CleanAudioDiskDialog()) << c.what;
            ended = script.Done() == 1 && !script.Stalled();
        }
        EXPECT_TRUE(ended) << c.what << ": the dialog ends";
        EXPECT_TRUE(PathExists(recorded)) << c.what;
        ASSERT_FALSE(s_boxes.empty()) << c.what;
        EXPECT_NE(std::string::npos, s_boxes[0].find(LoadProgramString(IDS_SAVE_CHANGES))) << c.what;
        for (const std::string& box : s_boxes)
            EXPECT_NE(LoadProgramString(IDS_AUDIO_NO_UNDO_WARNING), box) << c.what << ": no search is offered";
        EXPECT_NE(0u, ChangeCounter) << c.what;
    }
}

} // namespace
