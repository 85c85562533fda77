// Insert > Bank/Patch Change: the dialog's bank text and choices, the
// event inserted after the song's start and the track's own bank and patch
// set at its start, each one undo step.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/undo/UndoAction.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/effects/patch/PatchChangeDialog.h"
#include "src32/wnx/effects/patch/PatchChangeIds.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/views/tests/grid/GridTestFrame.h"

namespace {

int g_currentTrack = 0;
int CurrentTrackForTest()
{
    return g_currentTrack;
}

// What the scripted dialog stand-in chooses.
int g_bank = 0, g_patch = 0, g_method = 0;
// Fills in the event as the real dialog would and returns 1, the result for OK, without opening a
// window.
int ChoosingDialog(HWND, int, CEvent* patch)
{
    patch->SetBank(g_bank);
    patch->SetPatch(g_patch);
    patch->SetBankSelectMethod(g_method);
    return 1;
}

class PatchChangeTest : public GridTestFrame
{
protected:
    void SetUp() override
    {
        GridTestFrame::SetUp();
        m_oldTrack = CurrentTrackNumber;
        CurrentTrackNumber = CurrentTrackForTest;
        g_currentTrack = 2;
    }
    void TearDown() override
    {
        SetPatchChangeDialog(nullptr);
        CurrentTrackNumber = m_oldTrack;
        GridTestFrame::TearDown();
    }
    CTrack* Track(int number) { return LookupTrack(number, Song()); }
    int PatchEvents(int number)
    {
        int count = 0;
        CTrack* track = Track(number);
        // A track that does not exist counts as 0 events, so callers that need the track itself
        // have to check for it separately.
        for (int s = 0; track && s < track->GetStreams()->GetCount(); ++s)
        {
            CStream* stream = track->GetStreams()->GetAt(s);
            for (int i = 0; i < stream->GetLength(); ++i)
                if (stream->GetAt(i).GetType() == CEvent::Patch)
                    ++count;
        }
        return count;
    }
    // The dialog on a patch event of the track: the script acts, then OK.
    // bankShown: the bank text once the script's changes were handled.
    CEvent RunDialog(int track, const CEvent& start, std::function<void(HWND)> act, int* result = nullptr,
                     std::string* bankShown = nullptr)
    {
        // The dialog edits this copy, so one start event can serve several runs, as in the loop
        // over typed banks.
        CEvent patch(start);
        // Two steps for the same caption: the first makes the changes, the second reads the bank
        // text after the dialog has handled them and then presses OK.
        DialogScript script({{"Bank/Patch Change", act}, {"Bank/Patch Change", [bankShown](HWND dialog) {
                                                              if (bankShown)
                                                                  *bankShown = DialogScript::WindowText(
                                                                      ::GetDlgItem(dialog, IDC_PATCHCHANGE_BANK));
                                                              DialogScript::Command(dialog, IDOK);
                                                          }}});
        const int done = DoPatchChangeDialog(FrameWindow, track, &patch);
        if (result)
            *result = done;
        return patch;
    }
    static void TypeBank(HWND dialog, const char* text)
    {
        ::SetDlgItemTextA(dialog, IDC_PATCHCHANGE_BANK, text);
        // The text is set from code, so the notification that typing would bring is sent by hand
        // to make the dialog act on it.
        DialogScript::Command(dialog, IDC_PATCHCHANGE_BANK, CBN_EDITCHANGE);
    }

private:
    int (*m_oldTrack)() = nullptr;
};

} // namespace

TEST_F(PatchChangeTest, AtTheSongsStartTheTracksBankAndPatchChangeAsOneUndoStep)
{
    ASSERT_TRUE(CreateTrackWithStream(2, false, false));
    SetPatchChangeDialog(ChoosingDialog);
    g_bank = 5;
    g_patch = 33;
    g_method = 2;
    // Now at 0 is what sends the command to the track's own bank and patch instead of to an event.
    Song()->SetNow(0);

    ASSERT_EQ(1, InsertBankPatchChange());
    EXPECT_EQ(5, Track(2)->GetBank());
    EXPECT_EQ(33, Track(2)->GetPatch());
    // The choice went to the track, so its streams hold no patch event.
    EXPECT_EQ(0, PatchEvents(2));
    ASSERT_EQ(1, GetUndoActionCount());
    EXPECT_STREQ("Insert Bank/Patch", GetUndoActionAt(0)->GetName());

    ASSERT_TRUE(UndoOneStep());
    // A bank and patch of -1 mean none set, as on the new track; a single undo brings both back.
    EXPECT_EQ(-1, Track(2)->GetBank());
    EXPECT_EQ(-1, Track(2)->GetPatch());
}

TEST_F(PatchChangeTest, LaterThanTheStartOnePatchEventIsInsertedAtNow)
{
    ASSERT_TRUE(CreateTrackWithStream(2, false, false));
    const int bankBefore = Track(2)->GetBank();
    SetPatchChangeDialog(ChoosingDialog);
    g_bank = 300;
    g_patch = 7;
    g_method = 1;
    Song()->SetNow(960);

    ASSERT_EQ(1, InsertBankPatchChange());
    ASSERT_EQ(1, PatchEvents(2));
    CStream* stream = Track(2)->GetStreams()->GetAt(0);
    // Finds the first event at or after 960. The time is checked next, because an event placed too
    // late would be found here as well.
    const CEvent& event = stream->GetAt(stream->IndexForTimeGE(960));
    EXPECT_EQ(960, event.GetTime());
    EXPECT_EQ(300, event.GetBank());
    EXPECT_EQ(7, event.GetPatch());
    EXPECT_EQ(1, event.GetBankSelectMethod());
    // The choice of bank 300 went into the event alone; the track's own bank stays as it was.
    EXPECT_EQ(bankBefore, Track(2)->GetBank());
    EXPECT_EQ(1, GetUndoActionCount());
}

TEST_F(PatchChangeTest, AMissingCurrentTrackIsMadeAndCancelInsertsNothing)
{
    g_currentTrack = 6;
    // A result of 0 stands for Cancel.
    SetPatchChangeDialog([](HWND, int, CEvent*) { return 0; });
    Song()->SetNow(480);
    EXPECT_EQ(0, InsertBankPatchChange());
    // Track 6 is made even though the dialog is cancelled, and the making leaves no undo step.
    ASSERT_NE(nullptr, Track(6));
    EXPECT_EQ(0, PatchEvents(6));
    EXPECT_EQ(0, GetUndoActionCount());
}

TEST_F(PatchChangeTest, TheBankTextBecomesTheStoredBank)
{
    ASSERT_TRUE(CreateTrackWithStream(2, false, false));
    // Patch 10 is there to show that typing a bank leaves the patch alone.
    CEvent start(CEvent::Patch, -1, 10);
    // Text without a leading number gives no bank, -1; leading digits count, so 12xyz gives 12; a
    // number past the top is held at 16383, so 20000 ends there while 16382 stays.
    const struct
    {
        const char* typed;
        int bank;
    } cases[] = {{"abc", -1}, {"20000", 16383}, {"16382", 16382}, {"300", 300}, {"12xyz", 12}};
    for (const auto& c : cases)
    {
        std::string shown;
        int result = 0;
        const CEvent chosen =
            RunDialog(2, start, [&](HWND dialog) { TypeBank(dialog, c.typed); }, &result, &shown);
        EXPECT_EQ(1, result) << c.typed;
        EXPECT_EQ(c.bank, chosen.GetBank()) << c.typed;
        EXPECT_EQ(10, chosen.GetPatch()) << c.typed;
        if (c.bank == -1)
        {
            EXPECT_EQ("-none-", shown);
        }
    }
}

TEST_F(PatchChangeTest, AnUnlistedBankZeroOpensAsNoneAndOkStoresNoBank)
{
    ASSERT_TRUE(CreateTrackWithStream(2, false, false));
    CEvent start(CEvent::Patch, 0, 4);
    std::string shown;
    // The script only reads, so the text it sees is the one the dialog opened with.
    const CEvent chosen = RunDialog(2, start, [&](HWND dialog) {
        shown = DialogScript::WindowText(::GetDlgItem(dialog, IDC_PATCHCHANGE_BANK));
    });
    EXPECT_EQ("-none-", shown);
    // OK takes the bank from what is shown, so the 0 that came in goes out as -1, while patch 4 is
    // kept.
    EXPECT_EQ(-1, chosen.GetBank());
    EXPECT_EQ(4, chosen.GetPatch());
}

TEST_F(PatchChangeTest, ATrackWithoutChannelShowsTheEventsChannelAndAPatchChoiceIsStored)
{
    ASSERT_TRUE(CreateTrackWithStream(2, false, false));
    // With no channel on the track, the dialog has to fall back on the event's. Channels are
    // stored from 0 and shown from 1, so 9 appears as 10.
    Track(2)->SetChan(-1);
    CEvent start(CEvent::Patch, -1, 0);
    start.SetMidiChan(9);
    std::string channel;
    size_t patches = 0;
    const CEvent chosen = RunDialog(2, start, [&](HWND dialog) {
        channel = DialogScript::WindowText(::GetDlgItem(dialog, IDC_PATCHCHANGE_CHANNEL));
        patches = static_cast<size_t>(::SendDlgItemMessageA(dialog, IDC_PATCHCHANGE_PATCH, LB_GETCOUNT, 0, 0));
        ::SendDlgItemMessageA(dialog, IDC_PATCHCHANGE_PATCH, LB_SETCURSEL, 42, 0);
        ::SendDlgItemMessageA(dialog, IDC_PATCHCHANGE_METHOD, CB_SETCURSEL, 3, 0);
    });
    EXPECT_EQ("10", channel);
    EXPECT_EQ(128u, patches);
    // LB_SETCURSEL and CB_SETCURSEL send the dialog no notification, so these values show that it
    // reads the selections from the controls themselves. List row 42 is patch 42.
    EXPECT_EQ(42, chosen.GetPatch());
    EXPECT_EQ(3, chosen.GetBankSelectMethod());
}

TEST_F(PatchChangeTest, NoSuchTrackGivesZeroWithoutADialog)
{
    CEvent patch(CEvent::Patch, -1, 0);
    // The result is the same 0 as for Cancel, so a caller needs no separate case for a missing
    // track.
    EXPECT_EQ(0, DoPatchChangeDialog(FrameWindow, 200, &patch));
}
