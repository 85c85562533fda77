// Edit > Select > By Filter in the running program: the event filter's
// fields show their whole values, the widest ones ("127", "16383") too.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/filter/EvtFiltIds.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/tests/RunningProgram.h"
#include "tests/support/shots/WindowShot.h"

namespace {

std::string FilterTestSongFile()
{
    CSeq* song = nullptr;
    CStream* stream = NewOneTrackSong(song);
    if (!stream)
        return std::string();
    CEvent note(CEvent::Note);
    note.SetKey(60);
    note.SetVel(100);
    note.SetDur(60);
    stream->InsertAt(0, note);
    return SaveProgramSong(song, "nxbyfilter");
}

std::string FieldText(HWND field)
{
    char text[64] = "";
    ::SendMessageA(field, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// The visible children of a window, with their classes and screen
// rectangles.
struct ChildControl
{
    HWND window;
    std::string cls;
    RECT rect;
};

BOOL CALLBACK CollectFilterPageChild(HWND window, LPARAM data)
{
    auto* children = reinterpret_cast<std::vector<ChildControl>*>(data);
    if (!::IsWindowVisible(window))
        return TRUE;
    ChildControl child{window, "", {}};
    char cls[64] = "";
    ::GetClassNameA(window, cls, sizeof cls);
    child.cls = cls;
    ::GetWindowRect(window, &child.rect);
    children->push_back(child);
    return TRUE;
}

// The x of a character of an edit field in its client area.
int CharacterX(HWND field, int index)
{
    return static_cast<short>(LOWORD(::SendMessageA(field, EM_POSFROMCHAR, index, 0)));
}

std::string Describe(const ChildControl& c)
{
    return c.cls + " \"" + FieldText(c.window) + "\" at " + std::to_string(c.rect.left) + "," +
           std::to_string(c.rect.top) + "-" + std::to_string(c.rect.right) + "," + std::to_string(c.rect.bottom);
}

class SelectByFilterProgram : public testing::Test
{
protected:
    RunningProgram m_program;
};

// Every field shows its whole value: no other control (the spin control of
// the field to its left among them) lies over it, and every control lies
// inside the page.
TEST_F(SelectByFilterProgram, TheFieldsShowTheirWholeValues)
{
    ASSERT_TRUE(m_program.Start(FilterTestSongFile()));
    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_SELECT_BY_FILTER, 0);
    HWND dialog = nullptr, page = nullptr;
    ASSERT_TRUE(m_program.WaitFor([&] {
        for (HWND box : m_program.Dialogs())
            if (HWND inner = ::FindWindowExA(box, nullptr, "#32770", nullptr))
                if (::GetDlgItem(inner, IDC_EF_RPN_NUM_HIGH))
                {
                    dialog = box;
                    page = inner;
                }
        return page != nullptr;
    })) << "By Filter showed no filter page";
    EXPECT_FALSE(vlwtest::SaveWindowShot(dialog, L"select-by-filter-program").empty());

    // The widest values of the fields.
    const struct
    {
        int field;
        const char* value;
    } widest[] = {{IDC_EF_NOTE_VEL_HIGH, "127"},   {IDC_EF_NOTE_DUR_HIGH, "546:015"}, {IDC_EF_CTRL_VAL_HIGH, "127"},
                  {IDC_EF_BANK_HIGH, "16384"},     {IDC_EF_RPN_NUM_HIGH, "16383"},    {IDC_EF_NRPN_VAL_HIGH, "16383"},
                  {IDC_EF_WHEEL_LOW, "-8192"},     {IDC_EF_TICK_HIGH, "1919"}};
    for (const auto& w : widest)
    {
        HWND field = ::GetDlgItem(page, w.field);
        ASSERT_EQ(w.value, FieldText(field));
        // Not scrolled, and the last character (as wide as the one before
        // it, at most) ends inside the field.
        const int last = static_cast<int>(std::string(w.value).size()) - 1;
        RECT client = {};
        ::GetClientRect(field, &client);
        EXPECT_GE(CharacterX(field, 0), 0) << w.value;
        EXPECT_LE(2 * CharacterX(field, last) - CharacterX(field, last - 1), client.right) << w.value;
    }

    std::vector<ChildControl> children;
    ::EnumChildWindows(page, CollectFilterPageChild, reinterpret_cast<LPARAM>(&children));
    RECT inside = {};
    ::GetClientRect(page, &inside);
    ::MapWindowPoints(page, nullptr, reinterpret_cast<POINT*>(&inside), 2);
    int fields = 0;
    for (const ChildControl& field : children)
    {
        RECT within = {};
        ::UnionRect(&within, &inside, &field.rect);
        EXPECT_TRUE(::EqualRect(&within, &inside)) << Describe(field) << " reaches out of the page";
        if (field.cls != "Edit")
            continue;
        ++fields;
        for (const ChildControl& other : children)
        {
            RECT common = {};
            if (other.window != field.window && ::IntersectRect(&common, &field.rect, &other.rect))
                ADD_FAILURE() << Describe(other) << " lies over " << Describe(field);
        }
    }
    EXPECT_EQ(36, fields);
    ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(m_program.WaitFor([&] { return m_program.Dialogs().empty(); }));
}

} // namespace
