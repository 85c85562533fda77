// The percussion bindings page: binding a key to a line, unbinding it, OK
// keeping the bindings and Cancel restoring them exactly (the default
// binding too), and a key played at the MIDI input selecting its line.
#include <gtest/gtest.h>

#include <objbase.h>

#include <climits>
#include <memory>
#include <vector>

#include "platform/midiport/tests/MidiPortTestSupport.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/tests/EnginePortConfig.h"
#include "seqeng/model/instruments/InsFile.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/model/tracks/PercLayout.h"
#include "seqeng/model/tracks/StaveConfig.h"
#include "seqeng/tests/InstrTestState.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/tests/ui/PresetRowShot.h"
#include "src32/wnx/views/staff/dialogs/PercBindingsDialog.h"
#include "src32/wnx/views/staff/dialogs/PercBindingsIds.h"
#include "src32/wnx/views/staff/dialogs/PercLayoutPreset.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/views/staff/dialogs/StaffLayoutIds.h"
#include "src32/wnx/views/staff/view/StaffToolBar.h"
#include "src32/wnx/views/staff/view/StaffTrackSet.h"
#include "src32/wnx/views/tests/staff/StaffPaneShot.h"
#include "tests/support/shots/WindowShot.h"
#include "src32/wnx/views/tests/staff/view/StaffViewWindow.h"

namespace {

// Fixture for the page: one track with a note on key 42 and the default five-line percussion
// layout. The dialog is modal, so a test queues its actions in a DialogScript first and then calls
// DoPercBindingsDialog; the lambdas run while that call is still waiting. They store what they see
// in locals, which the test checks once the dialog has closed.
class PercBindingsPage : public StaffViewWindow
{
protected:
    void SetUp() override
    {
        StaffViewWindow::SetUp();
        track = MakeTrack(0, {42});
        track->SetPercLayout(MakeDefaultPercLayout(StaffPercLayoutFiveLine));
        ASSERT_NE(nullptr, track->GetPercLayout());
    }
    // The page is a child dialog inside the outer one, found by the window class of dialogs,
    // #32770. List, radio and Bind/Unbind controls have to be looked up on this page, while OK,
    // Cancel and the presets row belong to the outer dialog.
    static HWND Page(HWND dialog) { return ::FindWindowExA(dialog, nullptr, "#32770", nullptr); }
    // Picks a row by its item data (a MIDI key or a display note) and not by its position. With no
    // matching row the old selection stays, yet the notification is still sent.
    static void Select(HWND page, int list, int data)
    {
        // LB_SETCURSEL sends no LBN_SELCHANGE to the parent, so the loop alone would leave the
        // page unaware of the new row. The WM_COMMAND after it stands in for the click of a user.
        const int count = static_cast<int>(::SendDlgItemMessageA(page, list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            if (static_cast<int>(::SendDlgItemMessageA(page, list, LB_GETITEMDATA, i, 0)) == data)
                ::SendDlgItemMessageA(page, list, LB_SETCURSEL, i, 0);
        ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(::GetDlgItem(page, list)));
    }
    // Serialises the layout so that two states can be compared byte by byte. FlatLength has to
    // size the buffer before SaveToFlat writes into it. The tests compare these bytes and not
    // single mappings, so a difference in anything the flat form holds shows up.
    static std::vector<unsigned char> Flat(const CPercLayout* layout)
    {
        std::vector<unsigned char> bytes(static_cast<size_t>(layout->FlatLength()));
        layout->SaveToFlat(bytes.data());
        return bytes;
    }

    CTrack* track = nullptr;
};

TEST_F(PercBindingsPage, BindingAKeyIsKeptOnOk)
{
    CPercLayout* layout = track->GetPercLayout();
    // Key 37 must start unbound, or finding it mapped after OK would prove nothing.
    ASSERT_FALSE(layout->IsMappedRealPitch(37));
    // Both start values are the failing ones: if the script never reaches its step, the checks
    // after the dialog fail instead of passing by accident.
    bool unbindEnabledBefore = true;
    std::string missingFromRow = "no picture taken";
    DialogScript script({{"Percussion Notation Key - Track 1", [&](HWND dialog) {
                              // The row of presets, a name typed into its list.
                              ::SetDlgItemTextA(dialog, 1092, "Rock kit");
                              missingFromRow = presetrow::Missing(dialog, L"perc-bindings-presets");
                              HWND page = Page(dialog);
                              // Key 37 has no binding yet, so Unbind is expected to be disabled as
                              // soon as it is selected. The state has to be read here, before Bind
                              // below changes it.
                              Select(page, IDC_PERC_MIDI_NOTES, 37);
                              unbindEnabledBefore = ::IsWindowEnabled(::GetDlgItem(page, IDC_PERC_UNBIND)) != 0;
                              Select(page, IDC_PERC_DISPLAY_NOTES, 77);
                              ::CheckRadioButton(page, IDC_PERC_HEAD_FIRST, IDC_PERC_HEAD_LAST, IDC_PERC_HEAD_FIRST + 3);
                              // CheckRadioButton changes the check marks without notifying the
                              // page, so the click is sent as a command as well. Key, display note
                              // and head must all be chosen before Bind, which joins them into one
                              // mapping.
                              DialogScript::Command(page, IDC_PERC_HEAD_FIRST + 3);
                              DialogScript::Command(page, IDC_PERC_BIND);
                              DialogScript::Command(dialog, IDOK);
                          }}});
    DoPercBindingsDialog(FrameWindow, 0);
    EXPECT_EQ(1u, script.Done());
    EXPECT_EQ("", missingFromRow);
    EXPECT_FALSE(unbindEnabledBefore);
    ASSERT_TRUE(layout->IsMappedRealPitch(37));
    // Starts outside the range of heads, so a call that left it unset could not pass. The head
    // counts from zero from the first radio button: IDC_PERC_HEAD_FIRST + 3 was chosen, so 3 is
    // expected.
    int head = -1;
    EXPECT_EQ(77, layout->GetDisplayPitch(37, &head, nullptr, nullptr));
    EXPECT_EQ(3, head);
}

TEST_F(PercBindingsPage, CancelRestoresTheBindingsExactly)
{
    CPercLayout* layout = track->GetPercLayout();
    // Taken before the dialog opens, because the page's edits may reach the track's own layout
    // while it is up.
    const std::vector<unsigned char> before = Flat(layout);
    // Key 42 has to be bound at the start, otherwise Unbind would have nothing to take away and
    // Cancel nothing to restore.
    ASSERT_TRUE(layout->IsMappedRealPitch(42));
    DialogScript script({{"Percussion Notation Key - Track 1", [&](HWND dialog) {
                              HWND page = Page(dialog);
                              Select(page, IDC_PERC_MIDI_NOTES, 42);
                              DialogScript::Command(page, IDC_PERC_UNBIND);
                              // The second edit goes through the other list: display note 60
                              // becomes the default note. It is a separate change from the
                              // unbinding, so Cancel has two different things to put back.
                              Select(page, IDC_PERC_DISPLAY_NOTES, 60);
                              DialogScript::Command(page, IDC_PERC_DEFAULT_NOTE);
                              DialogScript::Command(dialog, IDCANCEL);
                          }}});
    DoPercBindingsDialog(FrameWindow, 0);
    EXPECT_EQ(1u, script.Done());
    // The byte comparison covers the removed binding and the default note in one check.
    EXPECT_EQ(before, Flat(layout));
}

// A preset holds the whole layout: stored, then loaded over changed
// bindings, it brings them back and the page is refilled.
TEST_F(PercBindingsPage, APresetStoresTheBindingsAndLoadsThemBack)
{
    CPercLayout* layout = track->GetPercLayout();
    const std::vector<unsigned char> before = Flat(layout);
    int refills = 0;
    // The callback stands for the page refilling itself. Counting its calls shows below that
    // loading and AfterLoad together trigger it exactly once.
    CPercLayoutPreset preset(layout, [&] { ++refills; });
    EXPECT_STREQ("{5B525600-39B9-11D0-BBF3-00AA00A864A5}", preset.GetPresetClassId());
    IStream* stream = nullptr;
    // TRUE makes the stream own its memory block, so the Release at the end frees both.
    ASSERT_EQ(S_OK, ::CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    ASSERT_EQ(1, preset.SavePresetData(stream));
    // Changes the layout after the save. The inequality that follows proves the bytes really
    // differ, so their later equality can come only from the load.
    ASSERT_EQ(1, layout->SetMapping(37, 77, 3, 0, 0));
    ASSERT_NE(before, Flat(layout));
    const LARGE_INTEGER start = {};
    // Saving left the stream position behind the written data; without going back to the start,
    // the load would read from the end.
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(1, preset.LoadPresetData(stream));
    // Loading takes two calls in this order: LoadPresetData reads the stream into the layout, then
    // AfterLoad finishes the job.
    EXPECT_EQ(1, preset.AfterLoad());
    EXPECT_EQ(before, Flat(layout));
    EXPECT_EQ(1, refills);
    stream->Release();
}

// Preset data that is no layout (a preset file is outside input) is
// refused and leaves the bindings as they were.
TEST_F(PercBindingsPage, PresetDataThatIsNoLayoutLeavesTheBindings)
{
    // The first four bytes of a case are its length, low byte first: FF FF FF 7F is 2147483647,
    // and the case that says 20 has just 7 bytes behind it. The last case says 12 and has 12, so
    // its length is right and the key 200 is what must get it refused.
    CPercLayout* layout = track->GetPercLayout();
    const std::vector<unsigned char> before = Flat(layout);
    // Length, then the bytes that follow it.
    const std::vector<std::vector<unsigned char>> cases = {
        {},                                          // no length
        {6, 0, 0, 0, 1, 2, 3, 4, 5, 6},              // shorter than a layout's header
        {0xFF, 0xFF, 0xFF, 0x7F},                    // longer than any layout
        {20, 0, 0, 0, 36, 0, 0, 0, 0, 2, 0},         // fewer bytes than it says
        {12, 0, 0, 0, 36, 0, 0, 0, 0, 1, 0, 200, 0, 0, 0, 0}, // a key above 127
    };
    // No refill callback is needed, since every load here must fail and AfterLoad is not called.
    CPercLayoutPreset preset(layout, nullptr);
    for (size_t i = 0; i < cases.size(); ++i)
    {
        // A new stream for each case keeps the bytes of a longer case from lying behind a shorter
        // one.
        IStream* stream = nullptr;
        ASSERT_EQ(S_OK, ::CreateStreamOnHGlobal(nullptr, TRUE, &stream));
        ULONG put = 0;
        // The first case writes nothing at all, which leaves an empty stream where even the length
        // cannot be read.
        if (!cases[i].empty())
            stream->Write(cases[i].data(), static_cast<ULONG>(cases[i].size()), &put);
        const LARGE_INTEGER start = {};
        stream->Seek(start, STREAM_SEEK_SET, nullptr);
        EXPECT_EQ(0, preset.LoadPresetData(stream)) << "case " << i;
        // Compared after each case, so a refused load that had already altered part of the layout
        // is reported with the number of its case.
        EXPECT_EQ(before, Flat(layout)) << "case " << i;
        stream->Release();
    }
}

// The engine open on the test ports, its input on "VLW Test In 1", where
// the test injects what a keyboard would play.
class PercBindingsKeyWatch : public PercBindingsPage
{
protected:
    void SetUp() override
    {
        // The MIDI driver is chosen from the real user key: load it before
        // the sandbox remaps that key.
        ::midiOutGetNumDevs();
        ::midiInGetNumDevs();
        PercBindingsPage::SetUp();
        // The port configuration must be in place before SeqOpen, which opens the engine on it.
        config.reset(new PortConfig);
        // Results up to SeqOpenNoAudioDriver are accepted, so the test also runs on a machine
        // without an audio driver; it needs just the MIDI side.
        ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
        ASSERT_EQ(MMSYSERR_NOERROR,
                  midiInOpen(&inject, vlwmidi_test::FindInPort("VLW Test In 1"), 0, 0, CALLBACK_NULL));
    }
    // Undoes SetUp in reverse order: the injecting handle, the engine, the port configuration,
    // then the base. It runs even when an assertion in SetUp failed, so inject can still be null
    // here.
    void TearDown() override
    {
        if (inject)
            midiInClose(inject);
        SeqClose();
        config.reset();
        PercBindingsPage::TearDown();
    }
    // LB_GETCURSEL gives LB_ERR, which is negative, when no row is selected. That becomes -1, a
    // value no MIDI key has, so it cannot be taken for a selection.
    static int SelectedData(HWND page, int list)
    {
        const LRESULT index = ::SendDlgItemMessageA(page, list, LB_GETCURSEL, 0, 0);
        return index < 0 ? -1 : static_cast<int>(::SendDlgItemMessageA(page, list, LB_GETITEMDATA, index, 0));
    }
    // Runs the dialog's messages until the list shows key selected; the
    // bound only ends a failing test.
    static bool PumpUntilSelected(HWND page, int list, int key)
    {
        // PeekMessage sees the messages of the calling thread alone, so this has to run on the
        // dialog's thread, as a script step does. The played key arrives some time after the
        // injection, hence the loop and not a single check.
        const DWORD start = ::GetTickCount();
        while (SelectedData(page, list) != key)
        {
            // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100
            // it gives 512 ms.
            if (::GetTickCount() - start > 5000)
                return false;
            MSG msg;
            // With the queue empty the thread sleeps until input comes or 20 ms pass, so the list
            // is checked again soon without spinning.
            if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&msg);
            else
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        return true;
    }

    // Held for as long as the engine is open and dropped after SeqClose.
    std::unique_ptr<PortConfig> config;
    // Stays null until midiInOpen succeeds, which is how TearDown knows whether there is a handle
    // to close.
    HMIDIIN inject = nullptr;
};

TEST_F(PercBindingsKeyWatch, AKeyPlayedAtTheInputSelectsItsLine)
{
    bool selected = false;
    int shownDisplay = -1;
    DialogScript script({{"Percussion Notation Key - Track 1", [&](HWND dialog) {
                              HWND page = Page(dialog);
                              // Moves the selection to another key first, so that 42 can become
                              // selected only through the injected note.
                              Select(page, IDC_PERC_MIDI_NOTES, 37);
                              ::SetFocus(::GetDlgItem(page, IDC_PERC_MIDI_NOTES));
                              // Key 42 (bound by default), velocity 100, then its release.
                              midiInMessage(inject, vlwmidi::kInjectShort, 0x90u | (42u << 8) | (100u << 16), 0);
                              // The messages are packed with the status in the low byte, then key,
                              // then velocity. The note-on is 0x642A90 (velocity 0x64, key 0x2A,
                              // status 0x90) and this release is 0x2A80, both on the first
                              // channel.
                              midiInMessage(inject, vlwmidi::kInjectShort, 0x80u | (42u << 8), 0);
                              selected = PumpUntilSelected(page, IDC_PERC_MIDI_NOTES, 42);
                              // Read after the wait, when the key's selection should have carried
                              // its display note into the second list.
                              shownDisplay = SelectedData(page, IDC_PERC_DISPLAY_NOTES);
                              DialogScript::Command(dialog, IDCANCEL);
                          }}});
    DoPercBindingsDialog(FrameWindow, 0);
    EXPECT_EQ(1u, script.Done());
    EXPECT_TRUE(selected) << "key 42 selected in the list of MIDI keys";
    // Its line is shown as the display note it is bound to.
    EXPECT_EQ(track->GetPercLayout()->GetDisplayPitch(42, nullptr, nullptr, nullptr), shownDisplay);
}

// A kit naming keys 36 and 38, on patch 10 of the test synth.
const char kPercPageKit[] = ".Note Names\n"
                            "[Page Kit]\n"
                            "36=Kick\n"
                            "38=Snare\n"
                            ".Instrument Definitions\n"
                            "[Page Synth]\n"
                            "Key[0,10]=Page Kit\n"
                            "Drum[0,10]=1\n";

// The page as the Staff Layout dialog of a staff view opens it, with the
// track's instrument naming its drums.
class PercBindingsPreview : public PercBindingsPage
{
protected:
    void SetUp() override
    {
        PercBindingsPage::SetUp();
        // The instruments may already be open. They are opened here just when missing, and
        // m_openedHere records it so that TearDown closes no more than this fixture opened.
        if (!SeqGetTheInstruments())
        {
            ASSERT_TRUE(CTheInstrMap::OnSeqOpen());
            ASSERT_TRUE(InstrumentsOnSeqOpen());
            m_openedHere = true;
        }
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        // The process id in the name keeps test processes running side by side from overwriting
        // each other's file.
        const std::string path = std::string(temp) + "percpage-" + std::to_string(::GetCurrentProcessId()) + ".ins";
        HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        // The size written leaves out the literal's terminating zero, so the file holds text
        // alone.
        DWORD written = 0;
        ::WriteFile(file, kPercPageKit, sizeof kPercPageKit - 1, &written, nullptr);
        ::CloseHandle(file);
        // The result is kept and asserted after the file is deleted, so a failed read leaves no
        // file behind.
        const int read = SeqReadInstrumentFile(path.c_str());
        ::DeleteFileA(path.c_str());
        ASSERT_TRUE(read);
        CInstrument* synth = InstrTest::InstrumentNamed("Page Synth");
        ASSERT_NE(nullptr, synth);
        // Port 3 and channel 9 must match the track's settings below, and bank 0 with patch 10
        // must match the [0,10] entries of the kit. If one of them differed, the page would not
        // find the names Kick and Snare.
        CTheInstrMap::Set(3, 9, synth);
        track->SetPort(3);
        track->SetChan(9);
        track->SetBank(0);
        track->SetPatch(10);
        // This is a copy, so the percussion clef reaches the track only through SetStaveConfig.
        CStaveConfig drums = track->GetStaveConfig();
        drums.SetClef(ClefPercussionFiveLine);
        track->SetStaveConfig(drums);
    }
    void TearDown() override
    {
        // The map entry is cleared before the added instruments are removed, so it never points at
        // a removed one. Both steps come before the instruments are closed.
        if (SeqGetTheInstruments())
        {
            CTheInstrMap::Set(3, 9, nullptr);
            InstrTest::RemoveEverythingAdded();
        }
        if (m_openedHere)
        {
            CTheInstrMap::OnSeqClose();
            InstrumentsOnSeqClose();
        }
        PercBindingsPage::TearDown();
    }
    static std::string ItemText(HWND page, int list, int index)
    {
        char text[64] = "";
        // LB_GETTEXTLEN does not count the terminating zero, so at most 63 characters pass and fit
        // the buffer with it. A longer text is not fetched and gives an empty string.
        if (::SendDlgItemMessageA(page, list, LB_GETTEXTLEN, index, 0) < static_cast<LRESULT>(sizeof text))
            ::SendDlgItemMessageA(page, list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
        return text;
    }
    // The child's rectangle in the page's client coordinates, the ones used to count pixels in a
    // shot of the page. GetWindowRect answers in screen coordinates; the null source window and
    // the count of 2 convert both corners.
    static RECT ChildRect(HWND page, int id)
    {
        RECT r = {};
        ::GetWindowRect(::GetDlgItem(page, id), &r);
        ::MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

private:
    bool m_openedHere = false;
};

TEST_F(PercBindingsPreview, ThePageNamesTheDrumsLinksTheListsAndPreviewsTheLine)
{
    // Set before Open, so that the view opens with this track.
    collecting.tracks = {track};
    CStaffView* view = Open();
    ASSERT_NE(nullptr, view);
    ShowFrame();
    std::string kick, snare;
    int previewInk = 0, selectedInPreview = 0, linkPixels = 0, previewInkZapped = 0;
    bool hasPreview = false;
    // Five steps run in nested modal windows: the layout dialog opens the page, Zap All raises a
    // message box, OK there returns to the same page, Cancel leaves it and OK closes the layout
    // dialog. The page's caption therefore appears twice, once before and once after the bindings
    // are cleared.
    DialogScript script(
        {{"Staff View Layout", [](HWND dialog) { DialogScript::Command(dialog, IDC_STAFF_LAYOUT_PERCUSSION); }},
         {"Percussion Notation Key - Track 1",
          [&](HWND dialog) {
              HWND page = Page(dialog);
              // Rows are read by index here, which relies on row 36 being key 36; the name checks
              // at the end confirm it.
              kick = ItemText(page, IDC_PERC_MIDI_NOTES, 36);
              snare = ItemText(page, IDC_PERC_MIDI_NOTES, 38);
              // Key 38 selected: its line (display 72) in the other list.
              Select(page, IDC_PERC_MIDI_NOTES, 38);
              HWND preview = ::FindWindowExA(page, nullptr, "SV.5", nullptr);
              hasPreview = preview != nullptr;
              ::UpdateWindow(page);
              if (preview)
              {
                  ::UpdateWindow(preview);
                  // The preview was made to paint at once by UpdateWindow, as the shot has to show
                  // the state after key 38 was selected.
                  RECT client = {};
                  ::GetClientRect(preview, &client);
                  const StaffPaneShot shot(preview);
                  previewInk = shot.Ink(client);
                  selectedInPreview = shot.Count(GetElementColor(4), client);
                  vlwtest::SaveWindowShot(dialog, L"staff-perc-bindings");
              }
              // The link line between the two lists, in the gap between them.
              const RECT left = ChildRect(page, IDC_PERC_MIDI_NOTES), right = ChildRect(page, IDC_PERC_DISPLAY_NOTES);
              // The counted strip runs from one pixel right of the left list to one pixel short of
              // the right list, so the borders and text of the lists do not count as the link
              // line.
              const StaffPaneShot pageShot(page);
              linkPixels =
                  pageShot.Count(::GetSysColor(COLOR_BTNTEXT), {left.right + 1, left.top, right.left - 1, left.bottom});
              // With no binding left, the preview shows the default note alone.
              DialogScript::Command(page, IDC_PERC_ZAP_ALL);
          }},
         {"Norvanta Zelta Brix", [](HWND box) { DialogScript::Command(box, IDOK); }},
         {"Percussion Notation Key - Track 1",
          [&](HWND dialog) {
              // The message box has closed and the bindings are gone, so the ink is measured again
              // for comparison with the first shot.
              if (HWND preview = ::FindWindowExA(Page(dialog), nullptr, "SV.5", nullptr))
              {
                  ::UpdateWindow(preview);
                  RECT client = {};
                  ::GetClientRect(preview, &client);
                  previewInkZapped = StaffPaneShot(preview).Ink(client);
              }
              DialogScript::Command(dialog, IDCANCEL);
          }},
         {"Staff View Layout", [](HWND dialog) { DialogScript::Command(dialog, IDOK); }}});
    ::SendMessageA(view->GetHwnd(), WM_COMMAND, MAKEWPARAM(SvLayoutButton, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(view->GetHwnd(), SvLayoutButton)));
    // Five finished steps mean that no expected window failed to appear, the second visit to the
    // page included.
    EXPECT_EQ(5u, script.Done());
    EXPECT_FALSE(script.Stalled());
    // "*", the key's pitch name and the instrument's name of the key.
    EXPECT_EQ(0u, kick.find("*\t")) << kick;
    EXPECT_NE(std::string::npos, kick.find("\tKick")) << kick;
    EXPECT_NE(std::string::npos, snare.find("\tSnare")) << snare;
    EXPECT_TRUE(hasPreview);
    // The pixel limits are loose lower bounds, so small differences in drawing do not matter.
    EXPECT_GT(previewInk, 200) << "the preview's staff and notes";
    EXPECT_GT(selectedInPreview, 5) << "the selected key's note in the Values colour";
    EXPECT_GT(linkPixels, 10) << "the line between the lists";
    // The two limits belong together: something must still be drawn after clearing, but less than
    // with the bindings shown.
    EXPECT_GT(previewInkZapped, 50);
    EXPECT_LT(previewInkZapped, previewInk);
    // Cancel kept the bindings.
    EXPECT_TRUE(track->GetPercLayout()->IsMappedRealPitch(38));
}

// Seven natural notes make an octave, so seven steps in the index add 12 to the note: index 0 is
// 53, index 7 is 65, 14 is 77 and 21 is 89. One more step, from F to G, gives 91 at index 22, the
// last of the 23. An index past the end gives -1.
TEST(PercDisplayNotes, TheNaturalNotesFromFToG)
{
    ASSERT_EQ(23, PercDisplayNoteCount());
    EXPECT_EQ(53, PercDisplayNoteAt(0));
    EXPECT_EQ(55, PercDisplayNoteAt(1));
    EXPECT_EQ(64, PercDisplayNoteAt(6));
    EXPECT_EQ(91, PercDisplayNoteAt(22));
    EXPECT_EQ(-1, PercDisplayNoteAt(23));
}

} // namespace
