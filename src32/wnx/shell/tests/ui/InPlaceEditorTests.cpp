/*
 * Drives the in-place cell editor with window messages and checks the value, the result and the
 * end key it leaves. EditValueInPlace returns only when the edit is over, so each test first
 * queues its actions with OnIdle or Then, and they run while the editor is waiting for input. The
 * fixture supplies an activated host window and the song that time values are converted with.
 * Tests call the editor through Edit, which afterwards gives the focus back to the host, except
 * for two that look at messages left in the queue.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/tests/ui/UiTestSupport.h"
#include "src32/wnx/shell/ui/InPlaceEditor.h"
#include "src32/wnx/shell/values/ValueKind.h"
#include "src32/wnx/shell/values/ValueSong.h"

namespace {

class InPlaceEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = uitest::CreateHost("Event List", 300, 120);
        // The new window's activation is over before an editor takes the focus.
        ASSERT_TRUE(uitest::Activate(host));
        song = CSeq::Create();
        SetValueSong(song);
    }
    void TearDown() override
    {
        // The value code has to let go of the song before the song is destroyed.
        SetValueSong(nullptr);
        CSeq::Destroy(song);
        DestroyWindow(host);
        uitest::Pump();
    }

    // Once the editor runs, sends it these messages in order.
    void Then(std::vector<std::pair<UINT, WPARAM>> messages)
    {
        // The action runs after Then has returned, so it holds its own copy of the messages. They
        // are posted, not sent, so the editor takes them from the queue one after the other, as it
        // does with typed keys.
        uitest::OnIdle([this, messages] {
            HWND edit = GetInPlaceEdit();
            if (!edit)
            {
                Then(messages); // the editor has not started yet
                return;
            }
            for (const auto& m : messages)
                PostMessageA(edit, m.first, m.second, 1);
        });
    }

    // The result means that the edit was accepted, not that the value differs: ending with Tab on
    // 42 gives true and leaves 42.
    bool Edit(int kind, void* value, long min, long max, int first, int* endKey)
    {
        // Read before the call, when an existing editor can only belong to an outer edit.
        // Activating the host after a nested call would take the focus from that running editor.
        const bool nested = GetInPlaceEdit() != nullptr;
        const bool changed = EditValueInPlace(host, nullptr, 10, 10, 120, 20, kind, value, min, max, 0, first, endKey);
        // The cell's window has the focus again when the next edit starts,
        // as in a view (actions queued by Then wait for that edit).
        if (!nested)
            EXPECT_TRUE(uitest::Activate(host));
        return changed;
    }

    HWND host = nullptr;
    CSeq* song = nullptr;
};

TEST_F(InPlaceEditorTest, TypingAMeasureOnATimeCellAndEnter)
{
    Then({{WM_CHAR, '\r'}});
    int32_t tick = 100;
    int key = -1;
    EXPECT_TRUE(Edit(MbtTime, &tick, 0, 0, '7', &key));
    // The 7 that opens the edit replaces the old time, and Enter reads it as measure 7: the six
    // measures before it, of 4 x 120 ticks each, make 2880.
    EXPECT_EQ(tick, 2880);
    EXPECT_EQ(key, EndEnter);
}

TEST_F(InPlaceEditorTest, EscapeLeavesTheValue)
{
    // The 9 reaches the editor first, so the test covers dropping typed text and not just leaving
    // an untouched edit.
    Then({{WM_CHAR, '9'}, {WM_CHAR, 27}});
    int32_t v = 5;
    int key = -1;
    EXPECT_FALSE(Edit(Integer, &v, 0, 127, 0, &key));
    EXPECT_EQ(v, 5);
    EXPECT_EQ(GetInPlaceEdit(), nullptr);
}

TEST_F(InPlaceEditorTest, EndKeysOfTheEditor)
{
    // Right and Left end the edit only at the edge of the text, hence the End and Home before
    // them. A ']' adds 10 and the keypad minus takes off 1, so 42 is stored as 52 or 41 on Enter.
    // The character '\n' is what Ctrl+Enter types.
    struct Case
    {
        std::vector<std::pair<UINT, WPARAM>> messages;
        int key;
        int32_t value;
    } cases[] = {
        {{{WM_CHAR, '\t'}}, EndTab, 42},
        {{{WM_CHAR, '\n'}}, EndCtrlEnter, 42},
        {{{WM_KEYDOWN, VK_UP}}, EndUp, 42},
        {{{WM_KEYDOWN, VK_DOWN}}, EndDown, 42},
        {{{WM_KEYDOWN, VK_END}, {WM_KEYDOWN, VK_RIGHT}}, EndRight, 42},
        {{{WM_KEYDOWN, VK_HOME}, {WM_KEYDOWN, VK_LEFT}}, EndLeft, 42},
        {{{WM_CHAR, ']'}, {WM_CHAR, '\r'}}, EndEnter, 52},
        {{{WM_KEYDOWN, VK_SUBTRACT}, {WM_CHAR, '\r'}}, EndEnter, 41},
    };
    for (const Case& c : cases)
    {
        Then(c.messages);
        int32_t v = 42;
        int key = -1;
        EXPECT_TRUE(Edit(Integer, &v, 0, 127, 0, &key));
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(v, c.value) << c.key;
    }
}

TEST_F(InPlaceEditorTest, RightArrowInsideTheTextMovesTheCaret)
{
    DWORD caret = 0;
    uitest::OnIdle([&] {
        HWND edit = GetInPlaceEdit();
        // Puts the caret between the 1 and the 2 of 123. The arrow key is sent, not posted, so it
        // has been handled before the caret is read back as 2.
        SendMessageA(edit, EM_SETSEL, 1, 1);
        SendMessageA(edit, WM_KEYDOWN, VK_RIGHT, 1);
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
        PostMessageA(edit, WM_CHAR, 27, 1);
    });
    int32_t v = 123;
    int key = -1;
    EXPECT_FALSE(Edit(Integer, &v, 0, 1000, 0, &key));
    EXPECT_EQ(caret, 2u);
}

TEST_F(InPlaceEditorTest, MultiLineTextEndsOnMinusOrSpace)
{
    // Both characters end the edit at once, without Enter. The minus stays in the text, while the
    // space is dropped. For this kind the maximum passed is the size of the buffer.
    Then({{WM_CHAR, 'l'}, {WM_CHAR, 'a'}, {WM_CHAR, '-'}});
    char text[32] = "";
    int key = -1;
    EXPECT_TRUE(Edit(MultiLineText, text, 0, sizeof text, 0, &key));
    EXPECT_EQ(key, EndMinus);
    EXPECT_STREQ(text, "la-");

    Then({{WM_CHAR, 'l'}, {WM_CHAR, 'a'}, {WM_CHAR, ' '}});
    char again[32] = "";
    EXPECT_TRUE(Edit(MultiLineText, again, 0, sizeof again, 0, &key));
    EXPECT_EQ(key, EndSpace);
    EXPECT_STREQ(again, "la");
}

TEST_F(InPlaceEditorTest, AnInvalidNumberIsCorrectedBeforeItIsTaken)
{
    // 200 is out of range: the editor beeps and stays; 20 then goes through.
    uitest::OnIdle([] {
        HWND edit = GetInPlaceEdit();
        SetWindowTextA(edit, "200");
        PostMessageA(edit, WM_CHAR, '\r', 1); // refused: a beep, and the edit goes on
        // Queued from within the first action, so that 20 does not replace 200 before the first
        // Enter has been refused.
        uitest::OnIdle([] {
            HWND again = GetInPlaceEdit();
            SetWindowTextA(again, "20");
            PostMessageA(again, WM_CHAR, '\r', 1);
        });
    });
    int32_t v = 5;
    int key = -1;
    EXPECT_TRUE(Edit(Integer, &v, 0, 127, 0, &key));
    EXPECT_EQ(v, 20);
}

TEST_F(InPlaceEditorTest, AClickElsewhereWithAnInvalidNumberGivesUpAndTheClickArrives)
{
    uitest::OnIdle([this] {
        SetWindowTextA(GetInPlaceEdit(), "999");
        // 999 is above 127 and cannot be stored. Enter would keep the editor open, but a click
        // outside ends it: the result is false, the value stays 5 and the end key becomes 0.
        PostMessageA(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 60));
    });
    int32_t v = 5;
    int key = -1;
    // Without the helper's clean-up, which would take the click first.
    EXPECT_FALSE(EditValueInPlace(host, nullptr, 10, 10, 120, 20, Integer, &v, 0, 127, 0, 0, &key));
    EXPECT_EQ(v, 5);
    EXPECT_EQ(key, 0);
    MSG msg;
    // The click must still be queued with its position unchanged, so that the host can handle it.
    ASSERT_TRUE(PeekMessageA(&msg, host, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(msg.lParam, MAKELPARAM(200, 60));
}

TEST_F(InPlaceEditorTest, ASysxValueLongerThanItsFieldShowsWholeAndCanBeEdited)
{
    const struct
    {
        int count; // the value's bytes
        long max;  // the field's maximum
    } cases[] = {{200, 4}, {20, 0}, {255, 255}};
    for (const auto& c : cases)
    {
        // Byte 0 is the count, and the message follows in bytes 1 to count, F0 and F7 included. A
        // count of 20 gives F0, eighteen times 11 and F7, shown as 20 x 3 - 1 = 59 characters.
        // With 255 the F7 lands at index 255, the last of the array.
        unsigned char value[256] = {static_cast<unsigned char>(c.count), 0xF0};
        std::string expected = "F0";
        for (int i = 2; i < c.count; ++i)
        {
            value[i] = 0x11;
            expected += " 11";
        }
        value[c.count] = 0xF7;
        expected += " F7";
        std::string shown;
        LRESULT limit = 0;
        uitest::OnIdle([&] {
            HWND edit = GetInPlaceEdit();
            shown = uitest::TextOf(edit);
            // An edit control's limit holds back typing but not text set by the program. A limit
            // below the shown length would leave the value visible whole and yet refuse new
            // characters, so both are compared.
            limit = SendMessageA(edit, EM_GETLIMITTEXT, 0, 0);
            PostMessageA(edit, WM_CHAR, 27, 1);
        });
        EXPECT_FALSE(Edit(SysxBytes, value, 0, c.max, 0, nullptr)) << c.count;
        EXPECT_EQ(expected, shown) << c.count;
        EXPECT_LE(static_cast<LRESULT>(shown.size()), limit) << c.count << ": the shown text fits the edit";
        EXPECT_EQ(c.count, value[0]);
    }
}

TEST_F(InPlaceEditorTest, OnlyOneEditorAtATime)
{
    bool second = true;
    uitest::OnIdle([&] {
        int32_t other = 1;
        // Runs while the outer edit is open. The nested call returns false and leaves the first
        // editor running, so the Escape below still finds it.
        second = Edit(Integer, &other, 0, 10, 0, nullptr);
        uitest::Shot(host, "in_place_editor");
        PostMessageA(GetInPlaceEdit(), WM_CHAR, 27, 1);
    });
    int32_t v = 5;
    EXPECT_FALSE(Edit(Integer, &v, 0, 127, 0, nullptr));
    EXPECT_FALSE(second);
}

TEST_F(InPlaceEditorTest, AQuitRequestEndsTheEditAndStaysQueued)
{
    uitest::OnIdle([] { PostQuitMessage(3); });
    int32_t v = 42;
    int key = -1;
    // Without the helper's clean-up, which would take the request first.
    EXPECT_TRUE(EditValueInPlace(host, nullptr, 10, 10, 120, 20, Integer, &v, 0, 127, 0, 0, &key));
    EXPECT_EQ(v, 42);
    EXPECT_EQ(key, 0);
    MSG msg;
    // Taken out of the queue here, because a quit message left behind would end the message loop
    // of a later test.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

} // namespace
