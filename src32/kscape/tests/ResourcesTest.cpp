// The resources of KSCAPE32.EXE, read from the program file beside the test.
#include "src32/kscape/tests/KeyboardProgramFixture.h"

using kscape_test::BesideTheTest;

namespace {

// Opens the program file once for each test and closes it afterwards, so the tests need only
// m_module, which stays null when the load fails.
class ProgramResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As a data file the executable is mapped for its resources only: none of its code runs.
        m_module = ::LoadLibraryExA(BesideTheTest("KSCAPE32.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        // A fatal failure here skips the test body, but TearDown still runs, hence its null check.
        ASSERT_NE(m_module, nullptr);
    }
    void TearDown() override
    {
        if (m_module)
            ::FreeLibrary(m_module);
    }
    HMODULE m_module = nullptr;
};

TEST_F(ProgramResources, HoldsEveryNamedResource)
{
    struct Named {
        const char* name;
        // The RT_ values are small integers cast to pointers, so they must not be printed as text;
        // a failure message gives the name alone.
        LPCSTR type;
    };
    // A name has to be unique only within its type: VLWKEYBOARD is looked up as icon group, menu
    // and accelerator table.
    const Named named[] = {
        {"VLWKEYBOARD", RT_GROUP_ICON}, {"VLWKEYBOARD", RT_MENU},     {"VLWKEYBOARD", RT_ACCELERATOR},
        {"ABOUT32", RT_DIALOG},         {"NODRIVER", RT_DIALOG},      {"ABOUT", RT_DIALOG},
        {"CONFIGMIDIIN", RT_DIALOG},    {"CONFIGMIDIOUT", RT_DIALOG}, {"CONFIGMIDIINOUT", RT_DIALOG},
        {"VLWCLR", RT_BITMAP},          {"BIGMAG", RT_BITMAP},        {"SMLMAG", RT_BITMAP},
    };
    for (const Named& resource : named)
        EXPECT_NE(::FindResourceA(m_module, resource.name, resource.type), nullptr) << resource.name;
}

TEST_F(ProgramResources, HoldsTheTitleLabelsAndKeyListDefaults)
{
    struct Text {
        UINT id;
        const char* text;
    };
    // The comparison is exact, so the double spaces in 1011 and 1013 count: they bring those
    // labels to seven characters, like QWERTYU.
    const Text texts[] = {
        {1000, "Keyscape"},
        {1001, "PITCH"},
        {1002, "MODULATION"},
        {1003, "VELOCITY"},
        {1008, "81 50 87 51 69 82 53 84 54 89 55 85 73 57 79 48 80 219 187 221 220"},
        {1009, "90 83 88 68 67 86 71 66 72 78 74 77 188 76 190 186 191"},
        {1010, "20 16 17 37 39 40 38 34 33 32 109 107 46 45 35 36"},
        {1011, "23  567"},
        {1012, "QWERTYU"},
        {1013, "SD  GHJ"},
        {1014, "ZXCVBNM"},
    };
    for (const Text& text : texts) {
        // Starts empty, so a string that cannot be loaded differs from every expected text.
        char loaded[256] = "";
        ::LoadStringA(m_module, text.id, loaded, sizeof loaded);
        EXPECT_STREQ(loaded, text.text) << text.id;
    }
}

// The pictures: the About box's 152 by 120, the zoom buttons' 16 by 16.
TEST_F(ProgramResources, ThePicturesHaveTheirSizes)
{
    struct Picture {
        const char* name;
        int width, height;
    };
    for (const Picture& picture : {Picture{"VLWCLR", 152, 120}, Picture{"BIGMAG", 16, 16}, Picture{"SMLMAG", 16, 16}}) {
        HBITMAP bitmap = ::LoadBitmapA(m_module, picture.name);
        // Leaves the test before a null handle is used; the size checks below carry on after a
        // failure, so the bitmap is still deleted.
        ASSERT_NE(bitmap, nullptr) << picture.name;
        BITMAP info = {};
        ::GetObjectA(bitmap, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, picture.width) << picture.name;
        EXPECT_EQ(info.bmHeight, picture.height) << picture.name;
        ::DeleteObject(bitmap);
    }
}

} // namespace
