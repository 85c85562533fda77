// MakeExePathName over modules mapped from copies of this library in
// folders of the test's choice (also one deeper than 127 characters), the
// INI path of such a module, and MakePath.
#include <gtest/gtest.h>

#include <string>

#include "util/module/ModulePaths.h"
#include "util/settings/IniFile.h"
#include "util/tests/FileTestFolder.h"

namespace {

// A copy of VLWUTIL.DLL at a path of the test's choice, mapped as a module
// without running its code, so that GetModuleFileName reports that path.
class CMappedModuleCopy
{
public:
    // Each failing step returns early and leaves the module null, so tests must check Module()
    // before using it. The path is stored only once the copy exists; the destructor therefore
    // deletes nothing it did not write.
    explicit CMappedModuleCopy(const std::string& path)
    {
        char source[MAX_PATH];
        HMODULE library = ::GetModuleHandleA("VLWUTIL.DLL");
        if (!library || !::GetModuleFileNameA(library, source, MAX_PATH))
            return;
        if (!::CopyFileA(source, path.c_str(), FALSE))
            return;
        m_copy = path;
        // With this flag Windows maps the file but neither calls DllMain nor loads the imported
        // libraries. The handle serves for path queries, not for calling functions.
        m_module = ::LoadLibraryExA(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    }

    ~CMappedModuleCopy()
    {
        // The mapping has to go first, because Windows does not delete a file that is mapped as an
        // image.
        if (m_module)
            ::FreeLibrary(m_module);
        if (!m_copy.empty())
            ::DeleteFileA(m_copy.c_str());
    }

    // A copy would free the same module and delete the same file twice.
    CMappedModuleCopy(const CMappedModuleCopy&) = delete;
    CMappedModuleCopy& operator=(const CMappedModuleCopy&) = delete;

    HINSTANCE Module() const { return m_module; }

private:
    std::string m_copy;
    HMODULE m_module = nullptr;
};

// The actual path of a module, as the platform spells it.
std::string modulePath(HINSTANCE module)
{
    char path[MAX_PATH];
    // A path that does not fit is cut and reported with length MAX_PATH; such a result becomes an
    // empty string here.
    const DWORD length = ::GetModuleFileNameA(module, path, MAX_PATH);
    return std::string(path, length < MAX_PATH ? length : 0);
}

// The backslash is dropped too: "C:\A\LIB.DLL" gives "C:\A". For a file in a drive root that
// leaves "C:" alone.
std::string folderOf(const std::string& path)
{
    return path.substr(0, path.rfind('\\'));
}

TEST(ModulePathTest, FileNameBesideTheModuleAndTheFolderAlone)
{
    // Declared before the module copy and so destroyed after it: the file is unmapped and deleted
    // before the folder is removed.
    CTestFolder folder("modpath");
    CMappedModuleCopy copy(folder.MakeFolders("A\\B") + "\\LIB.DLL");
    ASSERT_NE(nullptr, copy.Module());
    // Expected values are built from the path Windows reports, since its spelling may differ from
    // the one the test put together.
    const std::string actual = modulePath(copy.Module());
    ASSERT_EQ("\\LIB.DLL", actual.substr(actual.size() - 8));

    char buffer[MAX_PATH];
    EXPECT_EQ(1, MakeExePathName(copy.Module(), buffer, MAX_PATH, "X.INI"));
    EXPECT_EQ(folderOf(actual) + "\\X.INI", buffer);
    EXPECT_EQ(1, MakeExePathName(copy.Module(), buffer, MAX_PATH, nullptr));
    // Without a file name the result is the folder with no backslash at the end, unlike in a drive
    // root.
    EXPECT_EQ(folderOf(actual), buffer);
}

TEST(ModulePathTest, DriveRootKeepsItsBackslash)
{
    // A module in the root of the temp folder's drive.
    char temp[MAX_PATH];
    ASSERT_GT(::GetTempPathA(MAX_PATH, temp), 3u);
    // The first three characters, such as "C:\". The next check stops the test when the temp path
    // does not start with a drive letter, as with a network path.
    const std::string root = std::string(temp, 3);
    ASSERT_EQ(":\\", root.substr(1));
    CMappedModuleCopy copy(root + "VLWTEST" + std::to_string(::GetCurrentProcessId()) + ".DLL");
    if (!copy.Module())
        GTEST_SKIP() << "the drive root is not writable here";

    char buffer[MAX_PATH];
    EXPECT_EQ(1, MakeExePathName(copy.Module(), buffer, MAX_PATH, nullptr));
    // Here the backslash must stay, as "C:" alone means the current folder of that drive.
    EXPECT_EQ(root, buffer);
}

TEST(ModulePathTest, ModulePathsLongerThan127CharactersWork)
{
    CTestFolder folder("modlong");
    const std::string deep = folder.MakeFolders(std::string(50, 'a') + "\\" + std::string(50, 'b') + "\\"
                                                + std::string(50, 'c'));
    CMappedModuleCopy copy(deep + "\\LIB.DLL");
    ASSERT_NE(nullptr, copy.Module());
    const std::string actual = modulePath(copy.Module());
    // The three folders and "\LIB.DLL" make 161 characters and the test folder adds the rest; this
    // makes sure the path really is a long one.
    ASSERT_GT(actual.size(), 180u);

    char buffer[MAX_PATH];
    EXPECT_EQ(1, MakeExePathName(copy.Module(), buffer, MAX_PATH, "VLWSEQ.INI"));
    EXPECT_EQ(folderOf(actual) + "\\VLWSEQ.INI", buffer);
    EXPECT_EQ(folderOf(actual) + "\\LIB.INI", CIniFile(copy.Module()).GetIniFileName());
}

TEST(ModulePathTest, ResultsThatDoNotFitAreRefused)
{
    HINSTANCE library = ::GetModuleHandleA("VLWUTIL.DLL");
    const std::string actual = modulePath(library);
    ASSERT_FALSE(actual.empty());
    // The length of the whole module path, plus 5 for "X.INI" and 1 for the terminator. This is
    // more than the final text takes: a module path of 30 characters gives 36, while the result
    // without "VLWUTIL.DLL" has only 24 characters.
    const int exact = static_cast<int>(actual.size()) + 5 + 1;

    // Eight spare bytes of X behind the stated size show whether a call writes past it.
    std::string buffer(static_cast<size_t>(exact) + 8, 'X');
    // The module path and the name must fit together with the terminator.
    EXPECT_EQ(1, MakeExePathName(library, &buffer[0], exact, "X.INI"));
    EXPECT_EQ(0, MakeExePathName(library, &buffer[0], exact - 1, "X.INI"));
    EXPECT_EQ('X', buffer[static_cast<size_t>(exact)]);
    // A buffer that cannot even hold the module path.
    EXPECT_EQ(0, MakeExePathName(library, &buffer[0], 8, nullptr));
    // Even when refused, the text is terminated within the 8 bytes given.
    EXPECT_EQ('\0', buffer[7]);
    EXPECT_EQ(0, MakeExePathName(library, &buffer[0], 0, nullptr));
}

struct MakePathCase
{
    const char* name;
    // The size told to MakePath; the real buffer has 64 bytes, so smaller values test the limit
    // without risking the memory behind it.
    int size;
    const char* folder;
    const char* file;
    const char* extension;
    BOOL expectedResult;
    const char* expectedPath;
};

const MakePathCase kMakePathCases[] = {
    { "extension without dot", 64, "C:\\A", "song", "wrk", 1, "C:\\A\\song.wrk" },
    { "extension with dot", 64, "C:\\A", "song", ".wrk", 1, "C:\\A\\song.wrk" },
    { "folder ending with a backslash", 64, "C:\\A\\", "song", "wrk", 1, "C:\\A\\song.wrk" },
    { "null extension", 64, "C:\\A", "song", nullptr, 1, "C:\\A\\song" },
    { "empty extension", 64, "C:\\A", "song", "", 1, "C:\\A\\song" },
    // folder, '\', name, '.', extension and terminator: 4+1+4+1+3+1.
    { "just fits", 14, "C:\\A", "song", "wrk", 1, "C:\\A\\song.wrk" },
    { "one too small", 13, "C:\\A", "song", "wrk", 0, nullptr },
    { "empty folder", 64, "", "song", "wrk", 0, nullptr },
    { "null name", 64, "C:\\A", nullptr, "wrk", 0, nullptr },
};

TEST(ModulePathTest, MakePath)
{
    for (const MakePathCase& c : kMakePathCases) {
        SCOPED_TRACE(c.name);
        char buffer[64];
        EXPECT_EQ(c.expectedResult, MakePath(buffer, c.size, c.folder, c.file, c.extension));
        // Refused rows have a null path: only the result is checked, not what the buffer holds.
        if (c.expectedPath) {
            EXPECT_STREQ(c.expectedPath, buffer);
        }
    }
}

} // namespace
