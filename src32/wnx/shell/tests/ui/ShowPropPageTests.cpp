/*
 * Runs the property-pages dialog over a small page built in memory and checks what reaches the
 * field table, the preset owner and the caller. The page template and the field table share
 * control ids, which ties an entry to its control. Tests queue their clicks with uitest::OnDialog
 * before the modal call and compare the captured results after it. Error boxes are diverted into a
 * list through the shell hooks, so a refused value does not stop the run. The last test needs no
 * window and checks how an owner's text becomes a class id.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/tests/ui/UiTestSupport.h"
#include "src32/wnx/shell/ui/DialogTemplate.h"
#include "src32/wnx/shell/ui/HasPresetUI.h"
#include "src32/wnx/shell/ui/PropPagesDialog.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/ui/ShowPropPage.h"
#include "src32/wnx/shell/values/ValueSong.h"
#include "tests/support/boxes/BoxAnswerer.h"

namespace {

// Lives outside the fixture because the hook that fills it captures nothing. SetUp empties it, so
// a test sees just its own errors.
std::vector<std::string> pageErrors;

// Counts the BeforeSave calls. With saveResult at 0 the owner refuses, and OK then leaves the
// dialog open.
class CountingPresetOwner : public IHasPresetUI
{
public:
    const char* GetPresetClassId() override { return "{23E18F61-FCEC-11CF-953F-00AA00A76449}"; }
    int BeforeSave() override
    {
        ++saves;
        return saveResult;
    }
    int AfterLoad() override { return 1; }
    int saves = 0;
    int saveResult = 1;
};

// Supplies the name that ShowCommandPropPage uses as the dialog's caption.
class NamedCommand : public IPropPageCommand
{
public:
    const char* GetName() const override { return "Quantize"; }
};

class ShowPropPageTest : public ::testing::Test
{
protected:
    enum { IdAmount = 1001 };

    void SetUp() override
    {
        uitest::RegisterClassesOnce();
        CoInitialize(nullptr);
        song = CSeq::Create();
        SetValueSong(song);
        // The copy must be taken before errorBox is replaced, since TearDown puts the whole set
        // back from it.
        saved = GetShellHooks();
        pageErrors.clear();
        GetShellHooks().errorBox = [](HWND, const char* text) { pageErrors.push_back(text); };
        host = uitest::CreateHost("Presets", 400, 300);
        page.AddItem(WS_CHILD | WS_VISIBLE | SS_LEFT, 6, 8, 40, 8, -1, CDialogTemplate::StaticClass, "&Strength:");
        page.AddItem(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 50, 6, 40, 12, IdAmount,
                     CDialogTemplate::EditClass, "");
        page.AddItem(WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP, 6, 24, 80, 10, 1002,
                     CDialogTemplate::ButtonClass, "&Notes");
        // An entry holds the control id, the kind, the start value and, for the Integer, its
        // range: the amount starts at 100 and may be 1 to 127.
        fields = {{IdAmount, Integer, 100, 1, 127}, {1002, Check, 1, 0, 0}};
    }

    void TearDown() override
    {
        DestroyWindow(host);
        GetShellHooks() = saved;
        // The song is detached before it is destroyed, so the value code does not keep a pointer
        // to a dead song.
        SetValueSong(nullptr);
        CSeq::Destroy(song);
        CoUninitialize();
    }

    // The page's own dialog inside the property-pages dialog.
    static HWND PageOf(HWND dialog) { return FindWindowExA(dialog, nullptr, MAKEINTATOM(0x8002), nullptr); }

    static void TypeAmount(HWND dialog, const char* text)
    {
        // The amount field is a child of the page, not of the outer dialog, and GetDlgItem-style
        // calls look only at direct children, so the page has to be found first.
        SetDlgItemTextA(PageOf(dialog), IdAmount, text);
    }

    CDialogTemplate page{WS_CHILD | DS_CONTROL | DS_SETFONT, 0, 0, 120, 40, "Strength", 8, "MS Sans Serif"};
    std::vector<DialogField> fields;
    CountingPresetOwner owner;
    HWND host = nullptr;
    CSeq* song = nullptr;
    ShellHooks saved;
};

TEST_F(ShowPropPageTest, TablesThatCannotBePagesAreRefusedWithoutADialog)
{
    char name[16] = "";
    // The first entry is a valid Integer, so the refusal of this table comes from its Text entry.
    DialogField withText[] = {{IdAmount, Integer, 1, 1, 127}, {1003, Text, reinterpret_cast<INT_PTR>(name), 0, 16}};
    struct Case
    {
        const char* name;
        DialogField* fields;
        int count;
    };
    const Case cases[] = {{"null table", nullptr, 1}, {"no entries", fields.data(), 0}, {"a Text entry", withText, 2}};
    // Would answer an unexpected box with Cancel; the check after the loop shows that none came
    // up.
    vlwtest::BoxAnswerer answerer([](HWND, const vlwtest::SeenBox&) { return IDCANCEL; });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShowPropPage(&owner, "Quantize", nullptr, c.fields, c.count, nullptr, host, page.Get()), 0);
    }
    EXPECT_TRUE(answerer.Seen().empty());
    EXPECT_EQ(owner.saves, 0);
}

TEST_F(ShowPropPageTest, OkAppliesThePageAndLetsTheOwnerSave)
{
    std::string caption;
    int pageValue = 0;
    uitest::OnDialog([&](HWND d) {
        caption = uitest::TextOf(d);
        // Read before the new text goes in, so it shows that the table's 100 was put into the
        // page.
        pageValue = static_cast<int>(GetDlgItemInt(PageOf(d), IdAmount, nullptr, TRUE));
        TypeAmount(d, "42");
        uitest::Shot(d, "prop_pages");
        uitest::Click(d, IDOK);
    });
    EXPECT_EQ(ShowPropPage(&owner, "Strength Presets", nullptr, fields.data(), 2, nullptr, host, page.Get()), 1);
    EXPECT_EQ(caption, "Strength Presets");
    EXPECT_EQ(pageValue, 100);
    // OK writes the typed 42 back into the caller's table, replacing 100.
    EXPECT_EQ(fields[0].value, 42);
    EXPECT_EQ(owner.saves, 1);
    EXPECT_TRUE(pageErrors.empty());
}

TEST_F(ShowPropPageTest, ABadValueOrARefusedSaveKeepsTheDialogAndCancelChangesNothing)
{
    NamedCommand command;
    owner.saveResult = 0;
    std::string caption;
    bool openAfterBadValue = false, openAfterRefusedSave = false;
    // The action presses OK twice in one dialog. The first, with 200, fails the 1..127 check and
    // never gets to the owner; the second, with 7, passes it and is then refused by BeforeSave.
    // That is why one error and one save are expected below. Cancel finally ends the modal call.
    uitest::OnDialog([&](HWND d) {
        caption = uitest::TextOf(d);
        TypeAmount(d, "200");
        uitest::Click(d, IDOK);
        // Click returns after the dialog has handled the button, so its visibility can be tested
        // at once.
        openAfterBadValue = IsWindowVisible(d) != FALSE;
        TypeAmount(d, "7");
        uitest::Click(d, IDOK);
        openAfterRefusedSave = IsWindowVisible(d) != FALSE;
        uitest::Click(d, IDCANCEL);
    });
    EXPECT_EQ(ShowCommandPropPage(&owner, &command, nullptr, fields.data(), 2, nullptr, host, page.Get()), 0);
    EXPECT_EQ(caption, "Quantize");
    EXPECT_TRUE(openAfterBadValue);
    EXPECT_TRUE(openAfterRefusedSave);
    ASSERT_EQ(pageErrors.size(), 1u);
    EXPECT_EQ(pageErrors[0], "Number must be 1..127.\nPlease try again.");
    EXPECT_EQ(owner.saves, 1);
    // The refused 200 never reached the table; the 7 that Apply took
    // before the owner refused did, and the result 0 tells the caller to
    // ignore it.
    EXPECT_EQ(fields[0].value, 7);
}

TEST(PresetClassIds, TheOwnersTextGivesTheClassId)
{
    CountingPresetOwner owner;
    // The same id as the owner's text in binary form: the last two groups of the text, 953F and
    // 00AA00A76449, become the eight single bytes.
    const CLSID expected = {0x23E18F61, 0xFCEC, 0x11CF, {0x95, 0x3F, 0x00, 0xAA, 0x00, 0xA7, 0x64, 0x49}};
    EXPECT_TRUE(IsEqualCLSID(PresetClassIdOf(&owner), expected));
    EXPECT_TRUE(IsEqualCLSID(PresetClassIdOf(nullptr), CLSID()));
    // Inherits all but the id text. Text that is no class id gives the same result as a null
    // owner: a default CLSID, not an error.
    struct Garbled : CountingPresetOwner
    {
        const char* GetPresetClassId() override { return "not a class id"; }
    } garbled;
    EXPECT_TRUE(IsEqualCLSID(PresetClassIdOf(&garbled), CLSID()));
}

} // namespace
