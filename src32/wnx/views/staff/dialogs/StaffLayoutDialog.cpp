/*
 * Runs a dialog that edits a staff view's tracks while it is open and stores the shared display
 * options when it ends. DoStaffLayoutDialog publishes the view and the split field in two
 * file-wide pointers, which the dialog procedure's helpers read. Commands from the controls lead
 * to ApplyStaffClefChoice or splitKeyEdited, which change page and track at once, and
 * showTrackStaffConfig then refreshes the controls from the page. A list row has the number of its
 * page entry and a combo row that of its clef choice, so the order in which both are filled
 * matters.
 */
#include "src32/wnx/views/staff/dialogs/StaffLayoutDialog.h"

#include <algorithm>
#include <cstdio>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/settingsdlg/SettingsDialogs.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/values/ValueKind.h"
#include "src32/wnx/views/staff/StaffIds.h"
#include "src32/wnx/views/staff/dialogs/PercBindingsDialog.h"
#include "src32/wnx/views/staff/dialogs/StaffClefChoice.h"
#include "src32/wnx/views/staff/dialogs/StaffLayoutIds.h"
#include "src32/wnx/views/staff/glyphs/StaffGlyphs.h"
#include "src32/wnx/views/staff/print/StaffPrint.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/views/staff/view/StaffViewBroadcast.h"
#include "src32/wnx/views/staff/view/StaffViewSettings.h"
#include "util/strings/ResourceStrings.h"

namespace {

// Set while DoStaffLayoutDialog runs, null otherwise.
CStaffView* DialogView = nullptr;
// Points into a local array of DoStaffLayoutDialog, so it must be cleared before that array goes.
DialogField* SplitField = nullptr;

HINSTANCE staffLayoutModule()
{
    return ::GetModuleHandleA(nullptr);
}

// Turns a page entry's track number into the track; callers allow for null.
CTrack* entryTrack(CStaffView* view, int entry)
{
    return LookupTrack(view->Layout().page.tracks[entry].track, view->Layout().song);
}

// Gives -1 when no row is selected, no view is set or the row lies beyond the page's entries, so
// callers need to test only for a negative number.
int selectedEntry(HWND dialog)
{
    const LRESULT i = ::SendDlgItemMessageA(dialog, IDC_STAFF_LAYOUT_TRACKS, LB_GETCURSEL, 0, 0);
    return i == LB_ERR || !DialogView || i >= DialogView->Layout().page.trackCount ? -1 : static_cast<int>(i);
}

void showTrackStaffConfig(HWND dialog)
{
    const int entry = selectedEntry(dialog);
    if (entry < 0)
        return;
    const StaffPage& page = DialogView->Layout().page;
    const StaffTrackEntry& e = page.tracks[entry];
    // The split key is spelt in the key signature of the track's first staff.
    const int keySignature = page.measures[0].keys[e.firstStaff].key;
    // For a Pitch field min holds the key signature, not a limit. splitKeyEdited passes it on, so
    // typed text is read in the signature it is shown in.
    if (SplitField)
        SplitField->min = keySignature;
    SetDlgItemValue(dialog, IDC_STAFF_LAYOUT_SPLIT, e.splitKey, Pitch, keySignature);
    const int choice = ClefChoiceOfEntry(page, entry);
    ::EnableWindow(::GetDlgItem(dialog, IDC_STAFF_LAYOUT_SPLIT), e.splitKey != 0);
    ::SendDlgItemMessageA(dialog, IDC_STAFF_LAYOUT_CLEF, CB_SETCURSEL, static_cast<WPARAM>(choice), 0);
    const bool percussion = choice == ClefChoicePercussion || choice == ClefChoicePercussionLine;
    ::EnableWindow(::GetDlgItem(dialog, IDC_STAFF_LAYOUT_PERCUSSION), percussion);
}

void staffLayoutInitDialog(HWND dialog)
{
    const StaffPage& page = DialogView->Layout().page;
    // Rows are added in entry order, which is what lets selectedEntry use the row number as the
    // entry.
    for (int entry = 0; entry < page.trackCount && entry < StaffMaxStaves; ++entry)
    {
        CTrack* track = entryTrack(DialogView, entry);
        char name[256] = "";
        if (track && track->GetName() && *track->GetName())
            std::snprintf(name, sizeof name, "%s", track->GetName());
        else
            std::snprintf(name, sizeof name, LoadStringPtr(staffLayoutModule(), IDS_STAFF_UNTITLED_TRACK),
                          page.tracks[entry].track + 1);
        ::SendDlgItemMessageA(dialog, IDC_STAFF_LAYOUT_TRACKS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    ::SendDlgItemMessageA(dialog, IDC_STAFF_LAYOUT_TRACKS, LB_SETCURSEL, 0, 0);
    for (int i = 0; i < ClefChoiceCount; ++i)
    {
        // The first seven names have consecutive string ids; the eighth, the percussion line, has
        // one of its own.
        const int id = i < 7 ? IDS_STAFF_CLEF_FIRST + i : IDS_STAFF_CLEF_PERCUSSION_LINE;
        ::SendDlgItemMessageA(dialog, IDC_STAFF_LAYOUT_CLEF, CB_ADDSTRING, 0,
                              reinterpret_cast<LPARAM>(LoadStringPtr(staffLayoutModule(), id)));
    }
    showTrackStaffConfig(dialog);
}

void splitKeyEdited(HWND dialog)
{
    const int entry = selectedEntry(dialog);
    if (entry < 0 || DialogView->Layout().page.tracks[entry].splitKey == 0)
        return;
    bool parsed = false;
    long key = GetDlgItemValue(dialog, IDC_STAFF_LAYOUT_SPLIT, &parsed, Pitch, SplitField ? SplitField->min : 0, 127);
    // Text that is not a pitch counts as 0, which SetTrackSplitKey raises to 1; the refresh below
    // then shows the key really stored.
    if (!parsed)
        key = 0;
    SetTrackSplitKey(DialogView->Layout().page, entry, static_cast<int>(key), entryTrack(DialogView, entry));
    CountSongChange();
    showTrackStaffConfig(dialog);
}

void staffLayoutCommand(HWND dialog, int id, int notification)
{
    switch (id)
    {
    case IDC_STAFF_LAYOUT_CLEF:
        if (notification == CBN_SELCHANGE)
        {
            const int entry = selectedEntry(dialog);
            const LRESULT choice = ::SendDlgItemMessageA(dialog, IDC_STAFF_LAYOUT_CLEF, CB_GETCURSEL, 0, 0);
            if (entry >= 0 && choice != CB_ERR)
                ApplyStaffClefChoice(DialogView, entry, static_cast<int>(choice));
            // Refreshes even when the choice was refused, so the combo box falls back to the clef
            // the track still has.
            showTrackStaffConfig(dialog);
        }
        break;
    case IDC_STAFF_LAYOUT_SPLIT:
        // The key is taken when the field loses focus, not at each keystroke, as a half-typed
        // pitch would be stored.
        if (notification == EN_KILLFOCUS)
            splitKeyEdited(dialog);
        break;
    case IDC_STAFF_LAYOUT_PERCUSSION:
        if (notification == BN_CLICKED || notification == BN_DOUBLECLICKED)
        {
            const int entry = selectedEntry(dialog);
            if (entry >= 0)
                DoPercBindingsDialog(dialog, DialogView->Layout().page.tracks[entry].track);
        }
        break;
    case IDC_STAFF_LAYOUT_TRACKS:
        if (notification == LBN_SELCHANGE)
            showTrackStaffConfig(dialog);
        break;
    default: break;
    }
}

INT_PTR CALLBACK staffLayoutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // No exception may leave a dialog procedure through the Windows code that called it, so
    // everything is caught here and the message counts as not handled.
    try
    {
        if (message == WM_INITDIALOG)
        {
            CommonDlgHandler(dialog, message, wParam, lParam);
            staffLayoutInitDialog(dialog);
            return TRUE;
        }
        if (message == WM_COMMAND)
            staffLayoutCommand(dialog, LOWORD(wParam), HIWORD(wParam));
        return CommonDlgHandler(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}

} // namespace

CStaffView* StaffDialogView()
{
    return DialogView;
}

int ApplyStaffClefChoice(CStaffView* view, int entry, int choice)
{
    StaffPage& page = view->Layout().page;
    // Only a real change counts as a song change: Treble/Bass on an entry that is split already
    // gives ClefChoiceUnchanged, with neither a message nor a count.
    const int result = SetTrackClefChoice(page, entry, choice, entryTrack(view, entry), MiddleCStep());
    if (result == ClefChoiceNoRoom)
    {
        char text[256];
        std::snprintf(text, sizeof text, LoadStringPtr(staffLayoutModule(), IDS_STAFF_NO_ROOM_FOR_STAFF), StaffMaxStaves);
        ErrorBox(text);
    }
    else if (result == ClefChoiceChanged)
        CountSongChange();
    return result;
}

void DoStaffLayoutDialog(HWND viewWindow, CStaffView* view)
{
    // While the dialog changes the staff tables the page's measure records
    // still hold the old staves: no pane paints until the page is laid out
    // again.
    struct Held
    {
        Held() { HoldStaffViews(true); }
        ~Held() { HoldStaffViews(false); }
    } held;
    DialogView = view;
    DialogField fields[] = {
        {IDC_STAFF_LAYOUT_SPLIT, Pitch, 0, 0, 127},
        {IDC_STAFF_LAYOUT_BEAM_RESTS, Check, StaffSettings.beamRests ? 1 : 0, 0, 1},
        {IDC_STAFF_LAYOUT_SHOW_PEDAL, Check, StaffSettings.showPedalEvents ? 1 : 0, 0, 1},
        {IDC_STAFF_LAYOUT_SHOW_GRIDS, Check, StaffSettings.showChordGrids ? 1 : 0, 0, 1},
    };
    SplitField = &fields[0];
    // Kept to tell after the dialog whether the pedal option changed, as that needs an extra
    // message to the views.
    const bool oldShowPedal = StaffSettings.showPedalEvents;
    const unsigned long oldHelp = SetHelpContext(HELP_STAFF_VIEW);
    // The result is not looked at: track changes were made while the dialog was open, and the
    // options are taken from the fields below whichever way it closed.
    DoFieldDialog(viewWindow, "StaffLayout", fields, 4, staffLayoutDlgProc);
    SetHelpContext(oldHelp);
    SplitField = nullptr;
    StaffSettings.beamRests = fields[1].value != 0;
    StaffSettings.showPedalEvents = fields[2].value != 0;
    StaffSettings.showChordGrids = fields[3].value != 0;
    WriteStaffDisplayFlags();
    ApplyStaffSettings(view->Layout());
    if (StaffSettings.showPedalEvents != oldShowPedal)
        PostToStaffViews(nullptr, WM_USER + 1, 0, 0);
    // The number of staves may have changed: 5 staves give the range 0 to 4, and an empty page
    // gives 0 to 0.
    if (HWND vScroll = ::GetDlgItem(viewWindow, SvVScroll))
        ::SetScrollRange(vScroll, SB_CTL, 0, std::max(0, view->Layout().page.staffCount - 1), TRUE);
    DialogView = nullptr;
    // The other views lay their pages out again with the new options.
    PostToStaffViews(viewWindow, WM_UPDATEHINT, HINT_TRACK_EVENTS, -1);
}
