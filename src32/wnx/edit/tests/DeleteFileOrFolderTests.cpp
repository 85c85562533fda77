// Removing an earlier export: a file, a folder of plain files, and what is
// left alone.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "src32/wnx/edit/audioexport/AudioExport.h"

namespace {

bool Exists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void Touch(const std::string& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL)
{
    std::ofstream(path) << "x";
    ::SetFileAttributesA(path.c_str(), attributes);
}

// Each case builds its target under a fresh folder and says what remains.
struct DeleteCase
{
    const char* name;
    bool folder;                  // the target is a folder (else a file)
    std::vector<const char*> plain; // plain files in the folder
    const char* hidden;           // a hidden file in the folder, or null
    const char* subfolder;        // a subfolder, or null
    bool missing;                 // the target is not made at all
    int result;
    bool targetRemains;
};

const DeleteCase kCases[] = {
    {"a plain file", false, {}, nullptr, nullptr, false, 1, false},
    {"a folder of plain files", true, {"14_4.18", "dnet.50", "dnet.100"}, nullptr, nullptr, false, 1, false},
    {"an empty folder", true, {}, nullptr, nullptr, false, 1, false},
    {"a folder with a hidden file", true, {"dnet.20"}, "hidden.ra", nullptr, false, 0, true},
    {"a folder with a subfolder", true, {"dnet.25"}, nullptr, "inner", false, 0, true},
    {"a missing path", false, {}, nullptr, nullptr, true, 1, false},
};

TEST(DeleteFileOrFolder, RemovesFilesAndFoldersOfPlainFilesAndLeavesTheRest)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::string root = std::string(temp) + "nxedit-delete-" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(root.c_str(), nullptr);
    int n = 0;
    for (const DeleteCase& c : kCases)
    {
        const std::string target = root + "\\target" + std::to_string(n++) + ".ra";
        if (!c.missing && !c.folder)
            Touch(target);
        if (c.folder)
        {
            ASSERT_TRUE(::CreateDirectoryA(target.c_str(), nullptr)) << c.name;
            for (const char* file : c.plain)
                Touch(target + "\\" + file);
            if (c.hidden)
                Touch(target + "\\" + c.hidden, FILE_ATTRIBUTE_HIDDEN);
            if (c.subfolder)
                ::CreateDirectoryA((target + "\\" + c.subfolder).c_str(), nullptr);
        }

        EXPECT_EQ(c.result, DeleteFileOrFolder(target.c_str())) << c.name;
        EXPECT_EQ(c.targetRemains, Exists(target)) << c.name;
        // Plain files go in every case; what is hidden or a folder stays.
        for (const char* file : c.plain)
            EXPECT_FALSE(Exists(target + "\\" + file)) << c.name << ": " << file;
        if (c.hidden)
        {
            EXPECT_TRUE(Exists(target + "\\" + c.hidden)) << c.name;
        }
        if (c.subfolder)
        {
            EXPECT_TRUE(Exists(target + "\\" + c.subfolder)) << c.name;
        }

        // Clean up what a case left.
        if (c.hidden)
        {
            ::SetFileAttributesA((target + "\\" + c.hidden).c_str(), FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileA((target + "\\" + c.hidden).c_str());
        }
        if (c.subfolder)
            ::RemoveDirectoryA((target + "\\" + c.subfolder).c_str());
        ::RemoveDirectoryA(target.c_str());
    }
    EXPECT_TRUE(::RemoveDirectoryA(root.c_str()));
}

} // namespace
