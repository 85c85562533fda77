// A fixture in which the playlist program's code runs inside the test
// process as in SRK.EXE but touches nothing shared: HKEY_CURRENT_USER is
// remapped to a key of the test's own, files go to a folder named after the
// test and its process, and the program's message boxes are answered and
// recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

class CPlaylist;

class SrkSandbox : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A playlist over a list box of a hidden window of the test's own (no
    // main window: menus and buttons are left alone).
    CPlaylist* MakeListPlaylist();
    // The list's lines, end line included.
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& lines, bool withEndLine = true);
    // A file in the test's folder with the given bytes; its full path.
    std::string WriteFile(const std::string& name, const std::string& bytes) const;
    std::string ReadFile(const std::string& path) const;
    std::string Folder() const { return m_folder; }

public:
    struct Box
    {
        int stringId;
        std::string text;
        UINT style;
    };
    static std::vector<Box> s_boxes;
    // What Yes/No/Cancel boxes answer.
    static int s_answer;
    static bool Shown(int stringId);

protected:
    std::string m_base;
    std::string m_folder;
    HKEY m_user = nullptr;
    HWND m_host = nullptr;
    HWND m_list = nullptr;
    CPlaylist* m_playlist = nullptr;
    char m_oldDirectory[MAX_PATH] = "";
};
