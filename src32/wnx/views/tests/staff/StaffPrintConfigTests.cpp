// The print rastral size dialog: its nine sizes, a new choice stored in the
// registry, the same choice again changing nothing.
#include <gtest/gtest.h>

#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/views/staff/StaffIds.h"
#include "src32/wnx/views/staff/print/StaffPrint.h"
#include "src32/wnx/views/staff/print/StaffPrintConfig.h"

namespace
{
// One size setting is carried through three runs of the dialog, each answered by a script that
// acts while the dialog is open. The first picks another entry and expects 1 back, with the
// setting and the registry both changed. The second presses OK on the untouched choice and the
// third cancels, and both expect 0.
TEST(StaffPrintConfigTest, ANewRastralSizeIsStoredAndTheSameOneChangesNothing)
{
    // A known start, different from the 5 chosen below, makes that choice a real change and fixes
    // which entry the list first shows.
    SetRastralSizePrint(2);
    int items = 0;
    std::string shown;
    {
    DialogScript choose({{"Staff View Print Configure", [&](HWND dialog) {
                              HWND list = ::GetDlgItem(dialog, IDC_STAFF_RASTRAL_SIZE);
                              items = static_cast<int>(::SendMessageA(list, CB_GETCOUNT, 0, 0));
                              shown = DialogScript::WindowText(list);
                              ::SendMessageA(list, CB_SETCURSEL, 5, 0);
                              DialogScript::Command(dialog, IDOK);
                          }}});
    EXPECT_EQ(1, DoStaffPrintConfig(nullptr));
    }
    EXPECT_EQ(9, items);
    EXPECT_EQ("2. Regular, Common, or Ordinary", shown);
    EXPECT_EQ(5, GetRastralSizePrint());
    EXPECT_EQ(22, RastralPointSize(GetRastralSizePrint()));
    CRegKey key("Staff View", CRegKey::Read, CRegKey::User);
    EXPECT_EQ(5u, key.GetDword("RastralSizePrint", 99));

    {
        DialogScript same({{"Staff View Print Configure", [&](HWND dialog) { DialogScript::Command(dialog, IDOK); }}});
        EXPECT_EQ(0, DoStaffPrintConfig(nullptr));
    }
    // Entry 8 is selected before cancelling, so a choice that leaked through would show up as 8
    // instead of 5.
    DialogScript cancel({{"Staff View Print Configure", [&](HWND dialog) {
                              ::SendDlgItemMessageA(dialog, IDC_STAFF_RASTRAL_SIZE, CB_SETCURSEL, 8, 0);
                              DialogScript::Command(dialog, IDCANCEL);
                          }}});
    EXPECT_EQ(0, DoStaffPrintConfig(nullptr));
    EXPECT_EQ(5, GetRastralSizePrint());
}
} // namespace
