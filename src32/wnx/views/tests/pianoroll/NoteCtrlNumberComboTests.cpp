// The controller number box: it lists the assigned instrument's names of
// the chosen kind, takes a typed name (any letter case) or number at Enter,
// keeps the old number for text it cannot read (a Control number above 127
// among them) and shows the number's name again; RPN and NRPN numbers reach
// 16383.
#include <gtest/gtest.h>

#include <string>

#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/RealNameList.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "src32/wnx/views/tests/pianoroll/NoteViewFixture.h"

namespace {

// Works the number box through window messages and compares the view's number with the text shown.
// SetUp gives port 0, channel 0 an instrument with known names and puts the track there before the
// view opens. A test picks a kind with ChooseKind, enters text or a selection, then reads
// m_nCtrlNumber and BoxText. All of it runs through SendMessage, so each result is ready when the
// call returns.
class NoteCtrlNumberCombo : public NoteViewFixture
{
protected:
    void SetUp() override
    {
        NoteViewFixture::SetUp();
        // The instrument map may already be open. m_openedHere records that this fixture opened
        // it, so TearDown closes only its own.
        if (!SeqGetTheInstruments())
        {
            ASSERT_TRUE(CTheInstrMap::OnSeqOpen());
            m_openedHere = true;
        }
        m_controllers.Set(7, "Synth Volume");
        m_controllers.Set(74, "Cutoff");
        m_controllers.Set(16, "General Purpose Controller 1 (coarse)");
        m_nrpns.Set(1000, "Vibrato Rate");
        m_synth = new CInstrument("Combo Synth");
        // The instrument is given pointers to lists that are members of the fixture; TearDown
        // deletes it before those members are destroyed.
        m_synth->SetControllerNameList(&m_controllers);
        m_synth->SetNrpnNameList(&m_nrpns);
        CTheInstrMap::Set(0, 0, m_synth);
        m_track->SetPort(0);
        m_track->SetChan(0);
        m_view = Open();
        ASSERT_NE(nullptr, m_view);
        m_combo = m_view->m_hwndNumberCombo;
        // The combo's edit field is a child window with its own message handling. Keys go to it,
        // not to the combo, so it is looked up by a point inside the box.
        POINT inside = {3, 3};
        m_edit = ::ChildWindowFromPoint(m_combo, inside);
    }
    // The order matters: windows go while their instrument still exists, and the map entry is
    // cleared before the delete so that it never points to a freed object.
    void TearDown() override
    {
        for (HWND window : m_windows)
            if (::IsWindow(window))
                ::DestroyWindow(window);
        CTheInstrMap::Set(0, 0, nullptr);
        delete m_synth;
        if (m_openedHere)
            CTheInstrMap::OnSeqClose();
        NoteViewFixture::TearDown();
    }
    // CB_SETCURSEL sends the parent no CBN_SELCHANGE, so the view would not learn of the new kind
    // without the second message.
    void ChooseKind(int kind)
    {
        ::SendMessageA(m_view->m_hwndKindCombo, CB_SETCURSEL, static_cast<WPARAM>(kind), 0);
        ::SendMessageA(m_view->GetHwnd(), WM_COMMAND, MAKEWPARAM(NvKindCombo, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(m_view->m_hwndKindCombo));
    }
    void Type(const char* text)
    {
        ::SetWindowTextA(m_combo, text);
        ::SendMessageA(m_edit, WM_KEYDOWN, VK_RETURN, 0);
    }
    std::string BoxText() const
    {
        char text[160] = "";
        ::GetWindowTextA(m_combo, text, sizeof text);
        return text;
    }

    CRealNameList m_controllers{128, "Combo Controllers", nullptr};
    CRealNameList m_nrpns{16384, "Combo NRPN", nullptr};
    CInstrument* m_synth = nullptr;
    CNoteView* m_view = nullptr;
    HWND m_combo = nullptr;
    HWND m_edit = nullptr;
    bool m_openedHere = false;
};

TEST_F(NoteCtrlNumberCombo, TheControlKindListsTheInstrumentsNames)
{
    ChooseKind(3);
    EXPECT_TRUE(::IsWindowEnabled(m_combo));
    // The names are listed by number, 7, 16, 74, although 16 was set last; index 2 is therefore
    // 74.
    ASSERT_EQ(3, ::SendMessageA(m_combo, CB_GETCOUNT, 0, 0));
    ::SendMessageA(m_combo, CB_SETCURSEL, 2, 0);
    ::SendMessageA(m_view->GetHwnd(), WM_COMMAND, MAKEWPARAM(NvNumberCombo, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(m_combo));
    EXPECT_EQ(74, m_view->m_nCtrlNumber);
    EXPECT_EQ("Cutoff", BoxText());
}

TEST_F(NoteCtrlNumberCombo, TypedTextAtEnter)
{
    ASSERT_NE(nullptr, m_edit);
    ChooseKind(3);
    // The rows build on each other in one view: "200" and "no such name" expect 74 because the row
    // before them left it there. Reordering the rows changes what they must expect.
    struct Case
    {
        const char* typed;
        int number;
        const char* shown;
    } cases[] = {
        {"synth volume", 7, "Synth Volume"}, // a name in any letter case
        {"74", 74, "Cutoff"},                // a number with a name
        {"200", 74, "Cutoff"},               // above 127: the old number stays
        {"no such name", 74, "Cutoff"},
        {"11", 11, "11"},
    };
    for (const Case& c : cases)
    {
        Type(c.typed);
        EXPECT_EQ(c.number, m_view->m_nCtrlNumber) << c.typed;
        EXPECT_EQ(c.shown, BoxText()) << c.typed;
    }
}

// An edit field without automatic scrolling refuses typed characters beyond its width, but takes
// any text set from a program. Type would miss that, so the name is sent here as single WM_CHAR
// messages.
TEST_F(NoteCtrlNumberCombo, ANameWiderThanTheBoxCanBeTypedWhole)
{
    ASSERT_NE(nullptr, m_edit);
    ChooseKind(3);
    ::SetWindowTextA(m_combo, "");
    const char name[] = "general purpose controller 1 (coarse)";
    for (const char* key = name; *key; ++key)
        ::SendMessageA(m_edit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(*key)), 1);
    EXPECT_EQ(name, BoxText());
    ::SendMessageA(m_edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(16, m_view->m_nCtrlNumber);
}

TEST_F(NoteCtrlNumberCombo, NrpnNumbersReachAbove127)
{
    ASSERT_NE(nullptr, m_edit);
    ChooseKind(5);
    Type("1000");
    EXPECT_EQ(1000, m_view->m_nCtrlNumber);
    EXPECT_EQ("Vibrato Rate", BoxText());
    Type("16383");
    EXPECT_EQ(16383, m_view->m_nCtrlNumber);
    // 16383 is the largest 14 bit number; 16384 is refused and the number entered just before it
    // stays.
    Type("16384");
    EXPECT_EQ(16383, m_view->m_nCtrlNumber);
}

TEST_F(NoteCtrlNumberCombo, VelocityHasNoNumber)
{
    ChooseKind(0);
    EXPECT_FALSE(::IsWindowEnabled(m_combo));
    EXPECT_EQ("", BoxText());
}

} // namespace
