// Saving the playlist onto a disk that is full: the save fails with message
// 29, the playlist stays marked modified and the old file keeps its
// contents. The disk is a real small one: the ctest step srk.full_disk
// mounts a tmpfs on a folder of the test drive and names it in
// SRK_SMALL_DISK (the copy of this test that runs with the others skips).
#include "playlist/tests/SrkWindowFixture.h"


#include <cstdlib>

#include "playlist/app/model/Playlist.h"
#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/program/SrkIds.h"
#include "playlist/tests/FileDialogField.h"
#include "tests/support/files/RemoveTestFolder.h"

namespace {

// Answers the dialogs the save opens on the test's thread: the file dialog
// gets the path and OK, the question whether to replace the file Yes. A
// thread timer runs inside their modal loops, so nothing waits by sleeping.
class SaveDialogAnswerer
{
public:
    explicit SaveDialogAnswerer(const std::string& path)
    {
        s_path = path;
        s_captions.clear();
        m_timer = ::SetTimer(nullptr, 0, 50, OnTimer);
    }
    ~SaveDialogAnswerer() { ::KillTimer(nullptr, m_timer); }
    static std::vector<std::string> s_captions;

private:
    static BOOL CALLBACK FindDialog(HWND window, LPARAM found)
    {
        char cls[16] = "";
        ::GetClassNameA(window, cls, sizeof cls);
        if (::IsWindowVisible(window) && ::IsWindowEnabled(window) && lstrcmpA(cls, "#32770") == 0)
        {
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        HWND dialog = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
        if (!dialog || ::GetPropA(dialog, "SrkAnswered"))
            return;
        ::SetPropA(dialog, "SrkAnswered", reinterpret_cast<HANDLE>(1));
        char caption[128] = "";
        ::GetWindowTextA(dialog, caption, sizeof caption);
        s_captions.push_back(caption);
        if (!::GetDlgItem(dialog, cmb1))
        {
            ::PostMessageA(dialog, WM_COMMAND, IDYES, 0);
            return;
        }
        ::SendMessageA(FileDialogNameEdit(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s_path.c_str()));
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    }
    static std::string s_path;
    UINT_PTR m_timer = 0;
};

std::string SaveDialogAnswerer::s_path;
std::vector<std::string> SaveDialogAnswerer::s_captions;

class SrkFullDisk : public SrkWindowFixture
{
protected:
    void SetUp() override
    {
        const char* disk = getenv("SRK_SMALL_DISK");
        if (!disk || !*disk)
            GTEST_SKIP() << "SRK_SMALL_DISK is not set: the ctest step srk.full_disk runs this test on a small disk";
        m_disk = disk;
        SrkWindowFixture::SetUp();
    }
    void TearDown() override
    {
        if (m_disk.empty())
            return;
        SrkWindowFixture::TearDown();
        EmptyTestFolder(m_disk);
    }
    // Writes until the disk takes no more.
    void Fill()
    {
        HANDLE file = ::CreateFileA((m_disk + "\\filler").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                                    nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        const std::string block(4096, 'f');
        DWORD written = 0;
        for (int i = 0; i < 1024; ++i)
            if (!::WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) ||
                written < block.size())
                break;
        // Then byte by byte, up to the last one.
        for (int i = 0; i < 8192; ++i)
            if (!::WriteFile(file, "f", 1, &written, nullptr) || written < 1)
                break;
        ::CloseHandle(file);
    }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE find = ::FindFirstFileA((m_disk + "\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE)
        {
            do
                if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    names.push_back(data.cFileName);
            while (::FindNextFileA(find, &data));
            ::FindClose(find);
        }
        return names;
    }
    std::string m_disk;
};

} // namespace

TEST_F(SrkFullDisk, ASaveOntoAFullDiskFailsWithMessage29AndKeepsTheMarkAndTheOldFile)
{
    const std::string path = m_disk + "\\list.ply";
    const std::string old = "C:\\songs\\old.mid\r\n";
    {
        HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        DWORD written = 0;
        ::WriteFile(file, old.data(), static_cast<DWORD>(old.size()), &written, nullptr);
        ::CloseHandle(file);
    }
    Fill();
    ASSERT_NE(nullptr, CreateMain());
    CPlaylist& p = *g_srk.playlist;
    for (const char* entry : {"C:\\songs\\first song.wrk 5", "C:\\songs\\second.mid -1", "C:\\songs\\rain.wav"})
        p.InsertAtSelection(entry);
    strcpy(g_srk.playlistPath, path.c_str());
    strcpy(g_srk.fileTitle, "list.ply");
    p.MarkModified();

    // Save cannot write the file: it goes on as Save As, whose dialog is
    // given the same name and whose question to replace it is answered Yes.
    SaveDialogAnswerer answerer(path);
    ::SendMessageA(m_main, WM_COMMAND, IDM_SAVE, 0);
    EXPECT_EQ(2u, SaveDialogAnswerer::s_captions.size());
    if (!SaveDialogAnswerer::s_captions.empty())
        EXPECT_EQ("Save the Playlist", SaveDialogAnswerer::s_captions[0]);
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_EQ(IDS_SAVE_FAILED, s_boxes[0].stringId);
    EXPECT_TRUE(p.m_bModified);
    char title[128] = "";
    ::GetWindowTextA(m_main, title, sizeof title);
    EXPECT_STREQ("list.ply - Songrack*", title);
    EXPECT_EQ(old, ReadFile(path));
    // Nothing half written is left beside it.
    EXPECT_EQ((std::vector<std::string>{"filler", "list.ply"}), Files());
}
