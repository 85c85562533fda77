// CRegKeyBase: the disable switch, typed reads with defaults and type
// checks, binary sizes, tree deletion and tree copies. Every test works in a
// key of its own under HKEY_CURRENT_USER (named after the test and its
// process) and deletes only that key afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "util/settings/RegKeyBase.h"
#include "util/strings/String.h"

namespace {

// The parent of every test's own key, relative to HKEY_CURRENT_USER.
const char kTestRoot[] = "Software\\Norvanta Music Software\\VlwUtilTests";

class RegKeyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The running test's name becomes part of the key path, so tests in one process do not see
        // each other's values.
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        m_base = std::string(kTestRoot) + "\\" + info->name() + "-" + std::to_string(::GetCurrentProcessId());
        // Clears what an interrupted run with the same test name and process id may have left. The
        // result is ignored because the key is normally absent.
        CRegKeyBase::RegDeleteKeyAll(HKEY_CURRENT_USER, m_base.c_str());
    }

    void TearDown() override
    {
        // The switch is static and outlives the test. Turning it back on here covers a test that
        // stops at an assertion before its own EnableAll.
        CRegKeyBase::EnableAll();
        // Only the test's own key goes: the parent is shared by test
        // processes running side by side, one of which may be creating its
        // key below it at this moment. The prefix is the build's own, so the
        // empty parent left behind costs nothing.
        CRegKeyBase::RegDeleteKeyAll(HKEY_CURRENT_USER, m_base.c_str());
    }

    // Whether base\relative exists, asked of the platform directly.
    bool exists(const std::string& relative = std::string()) const
    {
        // The base path is used alone for an empty argument, so it gets no trailing backslash.
        const std::string path = relative.empty() ? m_base : m_base + "\\" + relative;
        HKEY key = nullptr;
        // Any failure to open counts as absent, not just a missing key.
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        ::RegCloseKey(key);
        return true;
    }

    // Path of this test's key below HKEY_CURRENT_USER, without a trailing backslash. SetUp fills
    // it before the test body runs.
    std::string m_base;
};

TEST_F(RegKeyTest, DisabledKeysStayClosedUnlessForced)
{
    // Has to come before the keys below are constructed, as it is their opening that the switch
    // prevents.
    CRegKeyBase::DisableAll();
    EXPECT_EQ(1, CRegKeyBase::m_bDisableAll);
    {
        CRegKeyBase key(m_base.c_str(), "Sub", CRegKeyBase::OpenOrCreate, CRegKeyBase::CurrentUser, 0);
        EXPECT_EQ(0, key.IsOpen());
        // The conversion to HKEY gives null for a closed key, which lets callers test the handle
        // itself.
        EXPECT_EQ(nullptr, static_cast<HKEY>(key));
        // A write to a closed key is dropped without an error, so the read after it gets its
        // default of 77 and not 5.
        key.SetDword("Dropped", 5);
        EXPECT_EQ(77ul, key.GetDword("Dropped", 77));
        char text[16];
        // The result is the length of the text delivered, here the default, without its
        // terminator.
        EXPECT_EQ(3, key.GetString("Name", "def", text, sizeof text));
        EXPECT_STREQ("def", text);
        EXPECT_EQ(0, key.GetDataLength("Data"));
        // A closed key reports the end of the list at index 0, so a loop that enumerates until
        // this code stops at once.
        EXPECT_EQ(ERROR_NO_MORE_ITEMS, key.EnumKey(0, text, sizeof text));
    }
    // Shows that OpenOrCreate did not create the key while the switch was set.
    EXPECT_FALSE(exists("Sub"));
    {
        // The last argument of 1 opens the key in spite of the switch, which is still set here;
        // the 0 above obeyed it.
        CRegKeyBase key(m_base.c_str(), "Sub", CRegKeyBase::OpenOrCreate, CRegKeyBase::CurrentUser, 1);
        EXPECT_EQ(1, key.IsOpen());
        key.SetDword("Kept", 5);
        EXPECT_EQ(5ul, key.GetDword("Kept", 77));
    }
    EXPECT_TRUE(exists("Sub"));
    CRegKeyBase::EnableAll();
    EXPECT_EQ(0, CRegKeyBase::m_bDisableAll);
}

TEST_F(RegKeyTest, ModeZeroOpensOnlyExistingKeys)
{
    {
        // Not even the base key exists yet, because SetUp deletes it and creates nothing.
        CRegKeyBase key(m_base.c_str(), "Sub", CRegKeyBase::OpenExisting, CRegKeyBase::CurrentUser, 0);
        EXPECT_EQ(0, key.IsOpen());
    }
    EXPECT_FALSE(exists("Sub"));
    {
        // Creates the missing levels in one call: the base key, A and B below it.
        CRegKeyBase key(m_base.c_str(), "A\\B", CRegKeyBase::OpenOrCreate, CRegKeyBase::CurrentUser, 0);
        EXPECT_EQ(1, key.IsOpen());
    }
    EXPECT_TRUE(exists("A\\B"));
    CRegKeyBase key(m_base.c_str(), "A\\B", CRegKeyBase::OpenExisting, CRegKeyBase::CurrentUser, 0);
    EXPECT_EQ(1, key.IsOpen());
    // The cast makes a context value the class does not know. The key must stay closed even though
    // the mode would allow creating it.
    CRegKeyBase unknownRoot(m_base.c_str(), nullptr, CRegKeyBase::OpenOrCreate,
                            static_cast<CRegKeyBase::Context>(-4), 0);
    EXPECT_EQ(0, unknownRoot.IsOpen());
}

TEST_F(RegKeyTest, NullOrEmptySubPathOpensTheBasePath)
{
    {
        // Written through a null sub path and read back below through an empty one; finding the
        // same value shows that both name the base key.
        CRegKeyBase key(m_base.c_str(), nullptr, CRegKeyBase::OpenOrCreate, CRegKeyBase::CurrentUser, 0);
        ASSERT_EQ(1, key.IsOpen());
        key.SetString("Where", "base");
    }
    CRegKeyBase key(m_base.c_str(), "", CRegKeyBase::OpenExisting, CRegKeyBase::CurrentUser, 0);
    char text[16];
    EXPECT_EQ(4, key.GetString("Where", "", text, sizeof text));
    EXPECT_STREQ("base", text);
}

TEST_F(RegKeyTest, KeysUnderAParentLeaveTheParentOpen)
{
    CRegKeyBase parent(m_base.c_str(), nullptr, CRegKeyBase::OpenOrCreate, CRegKeyBase::CurrentUser, 0);
    ASSERT_EQ(1, parent.IsOpen());
    {
        // Opened relative to the parent's handle and not by a full path. Both inner keys close at
        // the end of this block, before the parent is used again.
        CRegKeyBase child("Child", CRegKeyBase::OpenOrCreate, parent, 0);
        EXPECT_EQ(1, child.IsOpen());
        CRegKeyBase same("", CRegKeyBase::OpenExisting, parent, 0);
        EXPECT_EQ(1, same.IsOpen());
    }
    // Closing the empty-path key did not close the parent's handle.
    parent.SetDword("StillOpen", 1);
    // Reading the value back also shows that the write went through, since a closed key would
    // return the default 0.
    EXPECT_EQ(1ul, parent.GetDword("StillOpen", 0));
    EXPECT_TRUE(exists("Child"));
}

// REG_SZ rows store a text and all others store a number, so a row with a third type would need
// its own branch in the test.
struct MismatchCase
{
    const char* name;
    DWORD storedType;
    const char* read; // "dword", "string", "length" or "data"
};

// In the same size row the number fills 4 bytes and the buffer holds 4, so the size cannot reject
// the read and the type has to.
const MismatchCase kMismatchCases[] = {
    { "number stored as text", REG_SZ, "dword" },
    { "text stored as number", REG_DWORD, "string" },
    { "binary length of a number", REG_DWORD, "length" },
    { "binary data of a number of the same size", REG_DWORD, "data" },
    { "binary data of a text", REG_SZ, "data" },
};

TEST_F(RegKeyTest, ValuesOfAnotherTypeReadAsDefaults)
{
    CRegKeyBase key(m_base.c_str(), nullptr, CRegKeyBase::OpenOrCreate, CRegKeyBase::CurrentUser, 0);
    ASSERT_EQ(1, key.IsOpen());
    for (const MismatchCase& c : kMismatchCases) {
        SCOPED_TRACE(c.name);
        // Each row writes the same value name again and changes its type where needed, so no row
        // depends on what the one before it stored.
        if (c.storedType == REG_SZ)
            key.SetString("Value", "abc");
        else
            key.SetDword("Value", 0x01020304);
        const std::string read = c.read;
        if (read == "dword") {
            EXPECT_EQ(99ul, key.GetDword("Value", 99));
        } else if (read == "string") {
            char text[16];
            EXPECT_EQ(3, key.GetString("Value", "def", text, sizeof text));
            EXPECT_STREQ("def", text);
            // Starts with other text to show that the default replaces it and is not just left
            // out.
            CString out("old");
            key.GetString("Value", "def", &out);
            EXPECT_STREQ("def", out);
        } else if (read == "length") {
            EXPECT_EQ(0, key.GetDataLength("Value"));
        } else {
            // The filler reveals any write: a refused read has to return 0 and leave the buffer as
            // it was.
            unsigned char buffer[4] = { 9, 9, 9, 9 };
            EXPECT_EQ(0, key.GetData("Value", buffer, 4));
            EXPECT_EQ(9, buffer[0]);
        }
    }
}

TEST_F(RegKeyTest, BinaryDataIsCopiedOnlyAtItsStoredSize)
{
    CRegKeyBase key(m_base.c_str(), nullptr, CRegKeyBase::OpenOrCreate, CRegKeyBase::CurrentUser, 0);
    ASSERT_EQ(1, key.IsOpen());
    unsigned char stored[16];
    // The bytes run from 1 to 16, so none equals the 0xEE filler used below.
    for (int i = 0; i < 16; ++i)
        stored[i] = static_cast<unsigned char>(i + 1);
    key.SetData("Blob", stored, 16);
    EXPECT_EQ(16, key.GetDataLength("Blob"));

    unsigned char buffer[20];
    std::memset(buffer, 0xEE, sizeof buffer);
    // The result is the stored size, not the number of bytes copied. A buffer of 20 gets 16 back
    // and no data, just like one of 8, so a caller must compare the result with its own size
    // before using the buffer.
    EXPECT_EQ(16, key.GetData("Blob", buffer, 20));
    EXPECT_EQ(0xEE, buffer[0]);
    EXPECT_EQ(16, key.GetData("Blob", buffer, 8));
    EXPECT_EQ(0xEE, buffer[0]);
    EXPECT_EQ(16, key.GetData("Blob", buffer, 16));
    EXPECT_EQ(0, std::memcmp(stored, buffer, 16));
    // A missing value gives 0, which sets it apart from a size mismatch, where the stored size
    // comes back.
    EXPECT_EQ(0, key.GetData("Missing", buffer, 16));
}

TEST_F(RegKeyTest, StringsThatDoNotFitGiveTheDefault)
{
    CRegKeyBase key(m_base.c_str(), nullptr, CRegKeyBase::OpenOrCreate, CRegKeyBase::CurrentUser, 0);
    ASSERT_EQ(1, key.IsOpen());
    key.SetString("Name", "abcdefgh");
    // Eight characters and the terminator, the smallest buffer that takes the whole text.
    char text[9];
    EXPECT_EQ(8, key.GetString("Name", "def", text, 9));
    EXPECT_STREQ("abcdefgh", text);
    // With one byte too few the stored text is not cut to "abcdefg"; the default takes its place.
    // A default that is too long is cut, as the next case shows.
    EXPECT_EQ(3, key.GetString("Name", "def", text, 8));
    EXPECT_STREQ("def", text);
    // The default is cut to fit, and a null default reads as "".
    EXPECT_EQ(2, key.GetString("Missing", "default", text, 3));
    EXPECT_STREQ("de", text);
    EXPECT_EQ(0, key.GetString("Missing", nullptr, text, 3));
    EXPECT_STREQ("", text);

    // The CString overload takes no size from the caller, so it has to find room for all 1000
    // characters itself.
    const std::string longText(1000, 'q');
    key.SetString("Long", longText.c_str());
    CString out;
    key.GetString("Long", "", &out);
    EXPECT_EQ(longText, std::string(out));
}

TEST_F(RegKeyTest, RegDeleteKeyAllRemovesTwoLevels)
{
    {
        // Creates Top with Middle and Leaf below it, and Side next to Middle. The platform's plain
        // key deletion refuses a key with sub keys, so removing Top takes a walk through the tree.
        CRegKeyBase deep(m_base.c_str(), "Top\\Middle\\Leaf", CRegKeyBase::OpenOrCreate,
                         CRegKeyBase::CurrentUser, 0);
        ASSERT_EQ(1, deep.IsOpen());
        deep.SetDword("Value", 1);
        CRegKeyBase side(m_base.c_str(), "Top\\Side", CRegKeyBase::OpenOrCreate, CRegKeyBase::CurrentUser, 0);
        side.SetString("Value", "x");
    }
    CRegKeyBase base(m_base.c_str(), nullptr, CRegKeyBase::OpenExisting, CRegKeyBase::CurrentUser, 0);
    ASSERT_EQ(1, base.IsOpen());
    // Takes an open key and a name below it, and returns a Win32 error code where 0 means success.
    EXPECT_EQ(0ul, CRegKeyBase::RegDeleteKeyAll(base, "Top"));
    EXPECT_FALSE(exists("Top"));
    EXPECT_TRUE(exists());

    // An empty or null name would mean the base key itself. Both are refused, and the check after
    // them confirms that the base is still there.
    EXPECT_EQ(static_cast<unsigned long>(ERROR_BADKEY), CRegKeyBase::RegDeleteKeyAll(base, ""));
    EXPECT_EQ(static_cast<unsigned long>(ERROR_BADKEY), CRegKeyBase::RegDeleteKeyAll(base, nullptr));
    EXPECT_TRUE(exists());
    EXPECT_EQ(static_cast<unsigned long>(ERROR_FILE_NOT_FOUND), CRegKeyBase::RegDeleteKeyAll(base, "Top"));

    // Stays open during the deletion: a key with an open handle can still be deleted, and it can
    // no longer be opened by name.
    CRegKeyBase again(m_base.c_str(), "Gone\\Below", CRegKeyBase::OpenOrCreate, CRegKeyBase::CurrentUser, 0);
    base.DeleteSubKey("Gone");
    EXPECT_FALSE(exists("Gone"));
}

TEST_F(RegKeyTest, CopyKeyTreeReproducesValuesAndSubKeys)
{
    const unsigned char blob[5] = { 1, 2, 3, 4, 5 };
    {
        CRegKeyBase from(m_base.c_str(), "From", CRegKeyBase::OpenOrCreate, CRegKeyBase::CurrentUser, 0);
        from.SetString("Text", "hello");
        from.SetDword("Number", 1234);
        // SetData takes a pointer to non-const bytes, hence the cast on the constant array.
        from.SetData("Raw", const_cast<unsigned char*>(blob), 5);
        CRegKeyBase sub(m_base.c_str(), "From\\Sub", CRegKeyBase::OpenOrCreate, CRegKeyBase::CurrentUser, 0);
        sub.SetString("Inner", "deep");
        sub.SetDword("InnerNumber", 7);
        CRegKeyBase to(m_base.c_str(), "To", CRegKeyBase::OpenOrCreate, CRegKeyBase::CurrentUser, 0);
        to.SetDword("Number", 1);     // overwritten by the copy
        to.SetString("Other", "kept"); // not in the source: stays
    }
    {
        // Reopened with OpenExisting, so the copy works on what the block above really stored.
        CRegKeyBase from(m_base.c_str(), "From", CRegKeyBase::OpenExisting, CRegKeyBase::CurrentUser, 0);
        CRegKeyBase to(m_base.c_str(), "To", CRegKeyBase::OpenExisting, CRegKeyBase::CurrentUser, 0);
        ASSERT_EQ(1, from.IsOpen());
        ASSERT_EQ(1, to.IsOpen());
        CRegKeyBase::CopyKeyTree(from, to);
    }

    CRegKeyBase to(m_base.c_str(), "To", CRegKeyBase::OpenExisting, CRegKeyBase::CurrentUser, 0);
    char text[16];
    EXPECT_EQ(5, to.GetString("Text", "", text, sizeof text));
    EXPECT_STREQ("hello", text);
    EXPECT_EQ(1234ul, to.GetDword("Number", 0));
    unsigned char raw[5] = {};
    EXPECT_EQ(5, to.GetData("Raw", raw, 5));
    EXPECT_EQ(0, std::memcmp(blob, raw, 5));
    EXPECT_EQ(4, to.GetString("Other", "", text, sizeof text));

    char name[64];
    EXPECT_EQ(0, to.EnumKey(0, name, sizeof name));
    EXPECT_STREQ("Sub", name);
    // Sub is the one sub key of the source, so a second entry here would mean that the copy added
    // something.
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, to.EnumKey(1, name, sizeof name));

    CRegKeyBase sub(m_base.c_str(), "To\\Sub", CRegKeyBase::OpenExisting, CRegKeyBase::CurrentUser, 0);
    EXPECT_EQ(4, sub.GetString("Inner", "", text, sizeof text));
    EXPECT_STREQ("deep", text);
    EXPECT_EQ(7ul, sub.GetDword("InnerNumber", 0));

    unsigned long count = 0;
    for (unsigned long index = 0;; ++index) {
        // The size is both input and output for the platform's enumeration. It has to be set again
        // each round, or a short name would shrink the room offered to the next.
        unsigned long nameSize = sizeof name;
        unsigned long type = 0;
        // The loop has no bound of its own and ends at the first code other than success, normally
        // the end of the list.
        if (sub.EnumValue(index, name, &nameSize, &type, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        ++count;
    }
    // Inner and InnerNumber and nothing else: the reads above could not reveal an extra value.
    EXPECT_EQ(2ul, count);
}

} // namespace
