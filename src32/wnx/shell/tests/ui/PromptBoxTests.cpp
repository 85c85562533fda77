/*
 * Checks the prompt box both as a pure width calculation and as a real modal dialog. For a modal
 * run the test first queues an action with uitest::OnDialog and then calls DoPromptBox, which does
 * not return until the action has pressed a button. What the action sees goes into captured
 * locals, and these are compared after the call. The fixture makes a fresh song the value song for
 * the run and detaches it before destroying it.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/tests/ui/UiTestSupport.h"
#include "src32/wnx/shell/ui/PromptBox.h"
#include "src32/wnx/shell/values/ValueKind.h"
#include "src32/wnx/shell/values/ValueSong.h"

namespace {

// The Text rows fit the smaller of max and 60 less the label length: label 20 with max 100 gives
// 40, label 11 with max 5 gives 5, and label 60 leaves 0. Track, a -1 row here, is also the kind
// for which DoPromptBox shows no dialog.
TEST(PromptBox, TheFieldWidthFollowsKindAndLabel)
{
    struct Case
    {
        int kind, labelLength;
        long max;
        int chars;
    } cases[] = {{Integer, 11, 127, 6},     {Text, 11, 5, 5},           {Text, 60, 100, 0},   {Text, 20, 100, 40},
                 {LongInteger, 5, 0, 12},   {MbtTime, 5, 0, 12},        {Time, 5, 0, 12},     {Pitch, 5, 0, 4},
                 {Semitones, 5, 0, 4},      {Unsigned16, 5, 0, 5},      {Sixtyfourths, 5, 0, 5}, {Bank, 5, 0, 8},
                 {BankOrNumber, 5, 0, 6},   {Hundredths, 5, 0, 6},      {SysxBytes, 10, 255, 50},
                 {Hex16, 5, 0, -1},         {Track, 5, 0, -1},          {MultiLineText, 5, 9, -1}, {Custom, 5, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(PromptFieldChars(c.kind, c.labelLength, c.max), c.chars) << c.kind;
}

class PromptBoxRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uitest::RegisterClassesOnce();
        song = CSeq::Create();
        SetValueSong(song);
    }
    void TearDown() override
    {
        SetValueSong(nullptr);
        CSeq::Destroy(song);
    }
    CSeq* song = nullptr;
};

TEST_F(PromptBoxRun, ItsFieldIsSizedByKindAndTheBoxByItsLabel)
{
    // expected starts in dialog units. The action turns it into pixels, because MapDialogRect
    // needs the live dialog and its font.
    RECT field = {}, expected = {0, 0, 4 * 8, 12}, box = {}, boxExpected = {};
    uitest::OnDialog([&](HWND d) {
        GetWindowRect(GetDlgItem(d, IdPromptField), &field);
        MapDialogRect(d, &expected);
        RECT label;
        GetWindowRect(GetDlgItem(d, IdPromptLabel), &label);
        GetClientRect(d, &box);
        // The box is the field, the label and 82 units for margins and buttons.
        RECT rest = {0, 0, 82, 0};
        MapDialogRect(d, &rest);
        boxExpected.right = (field.right - field.left) + (label.right - label.left) + rest.right;
        uitest::Shot(d, "prompt_box");
        // Cancel makes the call return 0 and must leave value at 5.
        uitest::Click(d, IDCANCEL);
    });
    int32_t value = 5;
    EXPECT_EQ(DoPromptBox(nullptr, "Track", "Track Name:", &value, Integer, 0, 127, 0), 0);
    EXPECT_EQ(field.right - field.left, expected.right);
    EXPECT_NEAR(box.right, boxExpected.right, 3); // dialog units round to pixels per control
    EXPECT_EQ(value, 5);
}

TEST_F(PromptBoxRun, ATimePromptReadsAMeasureAndStoresOnOk)
{
    uitest::OnDialog([&](HWND d) {
        HWND edit = GetDlgItem(d, IdPromptField);
        SetWindowTextA(edit, "");
        // The digit goes in as a typed character, so the field's own key handling takes part. A
        // lone 7 is read as measure 7, which starts after six measures of 480 ticks: 6 * 480 =
        // 2880.
        SendMessageA(edit, WM_CHAR, '7', 1);
        uitest::Click(d, IDOK);
    });
    int32_t value = 0;
    EXPECT_EQ(DoPromptBox(nullptr, "Go To", "Time:", &value, MbtTime, 0, 0, 0), 1);
    EXPECT_EQ(value, 2880);
}

TEST_F(PromptBoxRun, ATextPromptFillsItsBufferWithinItsSize)
{
    uitest::OnDialog([&](HWND d) {
        SetWindowTextA(GetDlgItem(d, IdPromptField), "Piano");
        uitest::Click(d, IDOK);
    });
    // The limit passed is the whole buffer, terminator included, so five bytes hold four letters
    // of "Piano".
    char name[5] = "abc";
    EXPECT_EQ(DoPromptBox(nullptr, "Name", "Name:", name, Text, 0, sizeof name, 0), 1);
    EXPECT_STREQ(name, "Pian");
}

TEST_F(PromptBoxRun, AKindThatIsNotOfferedShowsNothing)
{
    // No action is queued here: a dialog that did open would have nothing to close it, and the
    // call would not return.
    int32_t value = 3;
    EXPECT_EQ(DoPromptBox(nullptr, "x", "y", &value, Track, 0, 0, 0), 0);
    EXPECT_EQ(value, 3);
}

TEST_F(PromptBoxRun, A16BitKindWritesOnlyItsTwoBytes)
{
    uitest::OnDialog([&](HWND d) {
        SetWindowTextA(GetDlgItem(d, IdPromptField), "513");
        uitest::Click(d, IDOK);
    });
    // The second element stands guard behind the first. Writing 513 as a 32-bit value would
    // overwrite 0xBEEF with zero.
    uint16_t pair[2] = {1, 0xBEEF};
    EXPECT_EQ(DoPromptBox(nullptr, "x", "Number:", pair, Unsigned16, 0, 1000, 0), 1);
    EXPECT_EQ(pair[0], 513);
    EXPECT_EQ(pair[1], 0xBEEF);
}

} // namespace
