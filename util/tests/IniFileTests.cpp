// CIniFile: reading and writing numbers and texts through Xfer, defaults,
// refused kinds, long paths and the INI path that belongs to a module.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "util/settings/IniFile.h"
#include "util/tests/FileTestFolder.h"

namespace {

// Opens the protected transfer operations to the tests.
class CTestIniFile : public CIniFile
{
public:
    using CIniFile::CIniFile;
    using CIniFile::Xfer;
    using CIniFile::ReplaceFileName;
};

const char kSection[] = "Options";

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder and no
// INI file until something writes it.
class IniFileTest : public testing::Test
{
protected:
    std::string iniPath() const { return m_folder.Path("TEST.INI"); }

    // The key's raw text, or no key at all for a null value.
    void writeRaw(const char* key, const char* value)
    {
        // WritePrivateProfileStringA deletes the key when the value is null. The full path
        // matters, since a bare file name would be looked up in the Windows folder.
        ASSERT_TRUE(::WritePrivateProfileStringA(kSection, key, value, iniPath().c_str()));
    }

    std::string readRaw(const char* key)
    {
        char text[512];
        ::GetPrivateProfileStringA(kSection, key, "<none>", text, sizeof text, iniPath().c_str());
        return text;
    }

    CTestFolder m_folder{ "ini" };
};

struct NumberCase
{
    const char* name;
    const char* stored; // null: no key
    // Selects the Xfer overload in ReadsNumbers: -1 int, -2 unsigned int, -3 long, otherwise
    // unsigned long.
    int kind;
    unsigned long defaultValue;
    // Signed results are kept converted to unsigned long so that one table serves all four types:
    // -12 is held as 4294967284.
    unsigned long expected;
};

// The first row skips the blanks, takes the sign and the digits 12 and stops at the letter. A text
// without digits still counts as a value and reads as 0; only an empty or missing one gives the
// default. 4294967296 is 2 to the 32, so it wraps to 0.
const NumberCase kNumberCases[] = {
    { "blanks, sign, digits, letters", "  -12abc", -1, 99, static_cast<unsigned long>(-12) },
    { "letters only read as 0", "abc", -1, 99, 0 },
    { "empty value gives the default", "", -1, 99, 99 },
    { "missing key gives the default", nullptr, -1, 99, 99 },
    { "plus sign", "+7", -1, 99, 7 },
    { "largest unsigned", "4294967295", -2, 5, 4294967295ul },
    { "modulo 2 to the 32", "4294967296", -2, 5, 0 },
    { "negative as unsigned", "-1", -2, 5, 4294967295ul },
    { "long", "-2147483648", -3, 5, static_cast<unsigned long>(-2147483647L - 1) },
    { "unsigned long", "3000000000", -4, 5, 3000000000ul },
    { "unsigned long default", nullptr, -4, 4000000000ul, 4000000000ul },
};

TEST_F(IniFileTest, ReadsNumbers)
{
    CTestIniFile ini(iniPath().c_str());
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE(c.name);
        // Overwrites or deletes the key, so the value of the previous case cannot be read by this
        // one.
        writeRaw("Value", c.stored);
        BOOL result = 0;
        unsigned long got = 0;
        switch (c.kind) {
        case -1: {
            // No case expects 1, so an Xfer that reports success without storing anything is
            // noticed.
            int value = 1;
            // The first argument gives the direction: 0 reads the key into the variable, 1 writes
            // the variable to the key.
            result = ini.Xfer(0, kSection, "Value", &value, static_cast<int>(c.defaultValue));
            got = static_cast<unsigned long>(value);
            break;
        }
        case -2: {
            unsigned int value = 1;
            result = ini.Xfer(0, kSection, "Value", &value, static_cast<unsigned int>(c.defaultValue));
            got = value;
            break;
        }
        case -3: {
            long value = 1;
            result = ini.Xfer(0, kSection, "Value", &value, static_cast<long>(c.defaultValue));
            got = static_cast<unsigned long>(value);
            break;
        }
        default: {
            unsigned long value = 1;
            result = ini.Xfer(0, kSection, "Value", &value, c.defaultValue);
            got = value;
            break;
        }
        }
        EXPECT_EQ(1, result);
        EXPECT_EQ(c.expected, got);
    }
}

TEST_F(IniFileTest, LargestUnsignedRoundTrips)
{
    writeRaw("Big", "4294967295");
    CTestIniFile ini(iniPath().c_str());
    unsigned int value = 0;
    ASSERT_EQ(1, ini.Xfer(0, kSection, "Big", &value, 0u));
    EXPECT_EQ(4294967295u, value);
    // Deletes the key first, so the text found afterwards must come from the Xfer write and not
    // from the earlier raw one.
    writeRaw("Big", nullptr);
    ASSERT_EQ(1, ini.Xfer(1, kSection, "Big", &value, 0u));
    EXPECT_EQ("4294967295", readRaw("Big"));

    int negative = -12;
    ASSERT_EQ(1, ini.Xfer(1, kSection, "Negative", &negative, 0));
    EXPECT_EQ("-12", readRaw("Negative"));
}

TEST_F(IniFileTest, TextsAreCutToTheBufferAndPadded)
{
    writeRaw("Name", "0123456789");
    CTestIniFile ini(iniPath().c_str());
    char buffer[8];
    std::memset(buffer, 'X', sizeof buffer);
    char defaultText[] = "default";
    ASSERT_EQ(1, ini.Xfer(0, kSection, "Name", buffer, 5, defaultText));
    // The size 5 includes the terminator, which leaves room for "0123". The three X bytes behind
    // it must stay. The explicit length 8 is needed because the expected text has a null inside.
    EXPECT_EQ(std::string("0123\0XXX", 8), std::string(buffer, 8));

    // The default is cut the same way; it may be the member itself.
    std::memset(buffer, 'X', sizeof buffer);
    ASSERT_EQ(1, ini.Xfer(0, kSection, "Missing", buffer, 5, defaultText));
    EXPECT_EQ(std::string("defa\0XXX", 8), std::string(buffer, 8));
    // Source and destination are the same memory here, so the buffer must not be cleared before
    // the default has been taken from it.
    char own[6] = "mine";
    ASSERT_EQ(1, ini.Xfer(0, kSection, "Missing", own, 6, own));
    EXPECT_EQ(std::string("mine\0\0", 6), std::string(own, 6));

    char text[6] = "hello";
    ASSERT_EQ(1, ini.Xfer(1, kSection, "Written", text, 6, defaultText));
    EXPECT_EQ("hello", readRaw("Written"));
}

TEST_F(IniFileTest, UnknownKindsAreRefusedAndTouchNothing)
{
    CTestIniFile ini(iniPath().c_str());
    int value = 42;
    int defaultValue = 7;
    // No file yet: a refused write must not create one.
    EXPECT_EQ(0, ini.Xfer(1, kSection, "Value", -7, &value, &defaultValue));
    EXPECT_FALSE(CTestFolder::Exists(iniPath()));

    writeRaw("Value", "5");
    // Comparing the whole file also catches changes to other keys or to the layout, which reading
    // one key back would miss.
    const std::string before = CTestFolder::ReadBytes(iniPath());
    EXPECT_EQ(0, ini.Xfer(1, kSection, "Value", -7, &value, &defaultValue));
    EXPECT_EQ(0, ini.Xfer(0, kSection, "Value", -5, &value, &defaultValue));
    EXPECT_EQ(before, CTestFolder::ReadBytes(iniPath()));
    // Neither the refused read nor the refused writes may store the default 7 in the variable.
    EXPECT_EQ(42, value);

    char text[4] = "abc";
    // Here the number follows the buffer and is its size; a negative size is refused like an
    // unknown kind.
    EXPECT_EQ(0, ini.Xfer(1, kSection, "Text", text, -1, text));
}

TEST_F(IniFileTest, PathsLongerThan127CharactersWork)
{
    // Three folders of 60 letters with their backslashes make 183 characters, and "\LONG.INI" adds
    // 9; the test folder's own path brings the total over 200.
    const std::string folder = m_folder.MakeFolders(std::string(60, 'a') + "\\" + std::string(60, 'b') + "\\"
                                                    + std::string(60, 'c'));
    const std::string path = folder + "\\LONG.INI";
    // Guards the premise of the test: with a shorter path the checks below would pass without
    // proving anything about long ones.
    ASSERT_GT(path.size(), 200u);
    CTestIniFile ini(path.c_str());
    EXPECT_EQ(path, ini.GetIniFileName());
    int value = 1234;
    ASSERT_EQ(1, ini.Xfer(1, kSection, "Value", &value, 0));
    int readBack = 0;
    ASSERT_EQ(1, ini.Xfer(0, kSection, "Value", &readBack, 0));
    EXPECT_EQ(1234, readBack);
    EXPECT_TRUE(CTestFolder::Exists(path));

    // Derived classes put their own file name beside the module.
    EXPECT_EQ(1, ini.ReplaceFileName("AUD.INI"));
    // Only the part after the last backslash changes. The refused name of 200 letters in the next
    // call must leave this path as it is.
    EXPECT_EQ(folder + "\\AUD.INI", ini.GetIniFileName());
    EXPECT_EQ(0, ini.ReplaceFileName(std::string(200, 'n').c_str()));
    EXPECT_EQ(folder + "\\AUD.INI", ini.GetIniFileName());
}

TEST_F(IniFileTest, PathsAreCutToTheBuffer)
{
    const std::string tooLong(400, 'p');
    CTestIniFile ini(tooLong.c_str());
    // The constructor cuts an oversized path instead of refusing it, keeping PathSize - 1
    // characters and the terminator.
    EXPECT_EQ(tooLong.substr(0, CIniFile::PathSize - 1), ini.GetIniFileName());
}

struct IniPathCase
{
    const char* name;
    const char* modulePath;
    BOOL expectedResult;
    const char* expectedPath;
};

// The extension is sought in the file name only: in "C:\A.B\LIB" the dot belongs to the folder, so
// ".INI" is appended and nothing is cut off.
const IniPathCase kIniPathCases[] = {
    { "library", "C:\\A\\B\\LIB.DLL", 1, "C:\\A\\B\\LIB.INI" },
    { "program", "C:\\A\\PROG.EXE", 1, "C:\\A\\PROG.INI" },
    { "short extension", "C:\\A\\LIB.X", 1, "C:\\A\\LIB.INI" },
    { "dotted folder and a file name without extension", "C:\\A.B\\LIB", 1, "C:\\A.B\\LIB.INI" },
    { "no dot at all", "C:\\A\\LIB", 1, "C:\\A\\LIB.INI" },
    { "empty module path", "", 0, "" },
};

TEST(IniFilePathTest, IniPathOfAModule)
{
    for (const IniPathCase& c : kIniPathCases) {
        SCOPED_TRACE(c.name);
        char buffer[CIniFile::PathSize];
        EXPECT_EQ(c.expectedResult, CIniFile::MakeIniPath(c.modulePath, buffer, sizeof buffer));
        // Also checked for the refused case: the buffer must then hold an empty string, not
        // leftover bytes.
        EXPECT_STREQ(c.expectedPath, buffer);
    }
}

TEST(IniFilePathTest, IniPathThatDoesNotFitIsEmpty)
{
    char buffer[12];
    // "C:\LIB.INI" has 10 characters, so a size of 11 is the smallest that fits.
    EXPECT_EQ(1, CIniFile::MakeIniPath("C:\\LIB.DLL", buffer, 11));
    EXPECT_STREQ("C:\\LIB.INI", buffer);
    // "C:\LIB" needs ".INI" appended: 10 characters and the terminator.
    EXPECT_EQ(0, CIniFile::MakeIniPath("C:\\LIB", buffer, 10));
    // The buffer still held the result of the first call, so the failing call must have cleared
    // it.
    EXPECT_STREQ("", buffer);
}

TEST(IniFilePathTest, ModuleConstructorUsesTheModulesFolderAndName)
{
    // GetModuleHandleA finds only modules already loaded in this process and adds no reference, so
    // there is nothing to free.
    HMODULE library = ::GetModuleHandleA("VLWUTIL.DLL");
    ASSERT_NE(nullptr, library);
    char modulePath[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameA(library, modulePath, MAX_PATH), 4u);
    std::string expected(modulePath);
    // Swaps the three letters after the dot, which works because the module was found as a DLL.
    expected.replace(expected.size() - 3, 3, "INI");
    EXPECT_EQ(expected, CIniFile(library).GetIniFileName());
}

} // namespace
