/*
 * Checks a property page that shows a table of dialog fields, saves it as a preset stream and
 * loads it back. The fixture builds a template and a matching table, creates the page over that
 * table and activates it in a host window, so a test can compare three places: the controls, the
 * table and the stream. Load carries values from the stream into the table and the controls, Apply
 * from the controls into the table. A refused Load or Apply leaves the table as it was. Error
 * boxes go through a shell hook that collects their text.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/tests/ui/PersistBytes.h"
#include "src32/wnx/shell/tests/ui/UiTestSupport.h"
#include "src32/wnx/shell/ui/DialogTemplate.h"
#include "src32/wnx/shell/ui/GenPropPage.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/values/ValueSong.h"

namespace {

const CLSID presetClass = {0x6b1d2f10, 0x1c2a, 0x4e55, {0x9a, 0x11, 0x32, 0x7e, 0x40, 0x51, 0x62, 0x73}};
// Lives outside the fixture because the hook lambda that fills it captures nothing. SetUp empties
// it, so errors of one test do not show up in the next.
std::vector<std::string> shownErrors;

class GenPropPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uitest::RegisterClassesOnce();
        CoInitialize(nullptr);
        song = CSeq::Create();
        SetValueSong(song);
        // The hooks are one shared object, so a copy is kept before any is replaced, and TearDown
        // puts it back.
        saved = GetShellHooks();
        shownErrors.clear();
        GetShellHooks().errorBox = [](HWND, const char* text) { shownErrors.push_back(text); };
        host = uitest::CreateHost("Quantize Presets", 360, 220);
        const DWORD child = WS_CHILD | WS_VISIBLE;
        t.AddItem(child | WS_BORDER | WS_TABSTOP, 60, 6, 40, 12, 1001, CDialogTemplate::EditClass, "");
        t.AddItem(child | WS_BORDER | WS_TABSTOP, 60, 22, 40, 12, 1002, CDialogTemplate::EditClass, "");
        t.AddItem(child | BS_AUTOCHECKBOX | WS_TABSTOP, 6, 38, 80, 10, 1003, CDialogTemplate::ButtonClass, "&Notes");
        t.AddItem(child | BS_RADIOBUTTON | WS_GROUP, 6, 52, 60, 10, 900, CDialogTemplate::ButtonClass, "&Start");
        t.AddItem(child | BS_RADIOBUTTON, 6, 64, 60, 10, 901, CDialogTemplate::ButtonClass, "&Duration");
        t.AddItem(child | WS_BORDER | WS_TABSTOP, 120, 6, 50, 12, IdFromTime, CDialogTemplate::EditClass, "");
        t.AddItem(child | WS_BORDER | WS_TABSTOP, 120, 22, 50, 12, IdThruTime, CDialogTemplate::EditClass, "");
        // An entry is id, kind, value, minimum and maximum. For the radio entry the last two are
        // the ids of the group's first and last button.
        fields = {{1001, Integer, 100, 1, 200}, {1002, Integer, 0, -100, 100}, {1003, Check, 1, 0, 0},
                  {900, Radio, 0, 900, 901},    {IdFromTime, MbtTime, 0, 0, 0}, {IdThruTime, MbtTime, 480, 0, 0}};
        page = new CGenPropPage(presetClass, host, nullptr, fields.data(), static_cast<int>(fields.size()), nullptr,
                                -1, t.Get());
        const RECT r = {10, 10, 340, 170};
        ASSERT_EQ(page->Activate(host, &r, TRUE), S_OK);
    }

    // Undoes SetUp from the inside out: the page is deactivated before it is deleted and before
    // its host goes, and the value code lets go of the song before the song is destroyed.
    void TearDown() override
    {
        page->Deactivate();
        delete page;
        DestroyWindow(host);
        GetShellHooks() = saved;
        SetValueSong(nullptr);
        CSeq::Destroy(song);
        CoUninitialize();
    }

    // The caller owns the returned stream and releases it after the load.
    IStream* StreamOf(const void* bytes, ULONG size) { return uitest::StreamOfBytes(bytes, size); }
    std::vector<unsigned char> Saved() { return uitest::SavedBytes(page->GetPersist()); }

    CDialogTemplate t{WS_CHILD | DS_CONTROL | DS_SETFONT, 0, 0, 200, 90, "Quantize", 8, "MS Sans Serif"};
    // The page gets a pointer to this storage and writes accepted values into it, so the vector
    // must not grow while the page exists.
    std::vector<DialogField> fields;
    CGenPropPage* page = nullptr;
    HWND host = nullptr;
    CSeq* song = nullptr;
    ShellHooks saved;
};

// Six entries of five 32-bit numbers give 6 x 20 = 120 bytes. Within an entry the id, kind, value,
// minimum and maximum stand at offsets 0, 4, 8, 12 and 16; the load tests below patch single bytes
// by these offsets.
TEST_F(GenPropPageTest, SaveWritesTwentyBytesAnEntry)
{
    const std::vector<unsigned char> bytes = Saved();
    ASSERT_EQ(bytes.size(), 120u);
    int32_t first[5];
    std::memcpy(first, bytes.data(), sizeof first);
    EXPECT_EQ(first[0], 1001);
    EXPECT_EQ(first[1], Integer);
    EXPECT_EQ(first[2], 100);
    EXPECT_EQ(first[3], 1);
    EXPECT_EQ(first[4], 200);
    ULARGE_INTEGER size = {};
    EXPECT_EQ(page->GetPersist()->GetSizeMax(&size), S_OK);
    EXPECT_EQ(size.QuadPart, 120u);
}

TEST_F(GenPropPageTest, AShortLoadIsRefusedAndChangesNothing)
{
    std::vector<unsigned char> bytes = Saved();
    bytes[8] = 7; // the first entry's value
    // One byte less than the six entries need. The changed value is among the bytes that are
    // there, so still finding 100 shows that no entry is taken from a short stream.
    IStream* shortStream = StreamOf(bytes.data(), 119);
    EXPECT_EQ(page->GetPersist()->Load(shortStream), E_FAIL);
    shortStream->Release();
    EXPECT_EQ(fields[0].value, 100);
    EXPECT_EQ(uitest::TextOf(GetDlgItem(page->GetPageWindow(), 1001)), "100");

    IStream* whole = StreamOf(bytes.data(), 120);
    // A good load refreshes the control as well as the table, with no further call.
    EXPECT_EQ(page->GetPersist()->Load(whole), S_OK);
    whole->Release();
    EXPECT_EQ(fields[0].value, 7);
    EXPECT_EQ(uitest::TextOf(GetDlgItem(page->GetPageWindow(), 1001)), "7");
    uitest::Shot(host, "property_page");
}

// A preset whose entries name other controls or kinds (another table's, or
// a damaged one) is refused whole; a fitting one brings only its values.
TEST_F(GenPropPageTest, AnEntryOfAnotherControlOrKindIsRefusedAndChangesNothing)
{
    const std::vector<unsigned char> good = Saved();
    for (size_t offset : {size_t(20), size_t(44)}) // the second entry's id, the third entry's kind
    {
        std::vector<unsigned char> bytes = good;
        bytes[8] = 7;         // the first entry's value
        // The exclusive or turns the second entry's id 1002 into 1007, which the table does not
        // have. The first entry fits in both rounds, so its value staying 100 shows that an entry
        // is not taken before the later ones are checked.
        bytes[offset] ^= 0x5; // another id or kind
        IStream* damaged = StreamOf(bytes.data(), 120);
        EXPECT_EQ(page->GetPersist()->Load(damaged), E_FAIL) << offset;
        damaged->Release();
        EXPECT_EQ(fields[0].value, 100);
        EXPECT_EQ(fields[1].id, 1002);
        EXPECT_EQ(fields[2].kind, Check);
    }
    std::vector<unsigned char> bounds = good;
    bounds[12] = 50; // the first entry's minimum
    IStream* stream = StreamOf(bounds.data(), 120);
    // Unlike an id or a kind, a different bound does not get the preset refused.
    EXPECT_EQ(page->GetPersist()->Load(stream), S_OK);
    stream->Release();
    EXPECT_EQ(fields[0].min, 1) << "the table keeps its own bounds";
}

TEST_F(GenPropPageTest, ApplyRefusesAValueAboveItsMaxAndKeepsTheTable)
{
    SetDlgItemTextA(page->GetPageWindow(), 1001, "201");
    // -5 is within -100..100, yet it is not stored while the other field is refused. It stays in
    // its control, and the second Apply takes it together with 200, which passes because the
    // maximum is inclusive.
    SetDlgItemTextA(page->GetPageWindow(), 1002, "-5");
    EXPECT_EQ(page->Apply(), E_FAIL);
    EXPECT_EQ(shownErrors, std::vector<std::string>{"Number must be 1..200.\nPlease try again."});
    EXPECT_EQ(fields[0].value, 100);
    EXPECT_EQ(fields[1].value, 0);
    SetDlgItemTextA(page->GetPageWindow(), 1001, "200");
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(fields[0].value, 200);
    EXPECT_EQ(fields[1].value, -5);
}

TEST_F(GenPropPageTest, InterfacesAndPageInfo)
{
    // Starts as a non-null value, so that the refused query is seen to clear it.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(page->QueryInterface(IID_IPersist, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(page->QueryInterface(IID_IPersistStream, &out), S_OK);
    EXPECT_EQ(out, page->GetPersist());
    // Gives back the reference that the successful query added; the page stays in use.
    page->Release();
    CLSID id = {};
    EXPECT_EQ(page->GetPersist()->GetClassID(&id), S_OK);
    EXPECT_TRUE(IsEqualCLSID(id, presetClass));
    PROPPAGEINFO info = {};
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    // The structure's size with 4-byte pointers: five 4-byte members and an 8-byte SIZE.
    EXPECT_EQ(info.cb, 28u);
    ASSERT_NE(info.pszTitle, nullptr);
    EXPECT_EQ(std::wstring(info.pszTitle), L"Quantize");
    EXPECT_GT(info.size.cx, 100);
    // The title was allocated for the caller, who has to free it with the COM task allocator.
    CoTaskMemFree(info.pszTitle);
    const RECT r = {0, 0, 10, 10};
    // SetUp has already activated the page, so a second call fails. The null rectangle gives
    // E_POINTER even in this state, so that check comes before the one for an active page.
    EXPECT_EQ(page->Activate(host, &r, TRUE), E_UNEXPECTED);
    EXPECT_EQ(page->Activate(host, nullptr, TRUE), E_POINTER);
    EXPECT_EQ(page->Show(SW_MAXIMIZE), E_INVALIDARG);
    EXPECT_EQ(page->Help(nullptr), E_NOTIMPL);
}

TEST(GenPropPageTables, ATableWithATextEntryIsNoPage)
{
    char buffer[8] = "";
    DialogField withText[] = {{1, Integer, 0, 0, 1}, {2, Text, reinterpret_cast<INT_PTR>(buffer), 0, 8}};
    // A Text entry keeps the address of its buffer in the value member, and one such entry rules
    // out the whole table. With a count of 1 only the Integer entry is looked at, so the same
    // array passes.
    EXPECT_FALSE(CanShowAsPropPage(withText, 2));
    EXPECT_TRUE(CanShowAsPropPage(withText, 1));
    EXPECT_FALSE(CanShowAsPropPage(nullptr, 1));
    EXPECT_FALSE(CanShowAsPropPage(withText, 0));
}

} // namespace
