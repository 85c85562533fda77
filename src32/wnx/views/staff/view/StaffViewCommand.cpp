// The staff view's tool-bar commands: tools, the Draw tool's element and
// note-value buttons, dot and triplet, the note length and snap fields, the
// snap switch, the Layout button, the display resolution, Fill and Trim.
#include <algorithm>
#include <cstdint>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/program/FrameServices.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/ui/PromptBox.h"
#include "src32/wnx/shell/ui/SnapToDialog.h"
#include "src32/wnx/shell/ui/TrackDialogs.h"
#include "src32/wnx/shell/values/ValueKind.h"
#include "src32/wnx/views/staff/StaffIds.h"
#include "src32/wnx/views/staff/dialogs/StaffLayoutDialog.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/view/StaffEntryControls.h"
#include "src32/wnx/views/staff/view/StaffNoteEntry.h"
#include "src32/wnx/views/staff/view/StaffToolBar.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/views/staff/view/StaffViewSettings.h"
#include "util/strings/ResourceStrings.h"
#include "util/window/BitmapButton.h"

namespace {

// Codes 0 and 5 are the button notifications BN_CLICKED and BN_DOUBLECLICKED. A code has a meaning
// only together with its control id: 8 is the list closing in chooseResolution but a right click
// in switchSnap.
const int kClick = 0;
const int kDoubleClick = 5;
const int kSelectionChange = 1; // CBN_SELCHANGE
const int kCloseUp = 8;         // CBN_CLOSEUP; a ChkBit's right click
const unsigned kCancelDrag = 0xFFFE;

// The second press of a quick pair arrives as a double click instead of a click, so the command
// buttons take both; otherwise fast clicking would lose presses.
bool isClick(int notification)
{
    return notification == kClick || notification == kDoubleClick;
}

bool checked(HWND window, int id)
{
    return ::SendDlgItemMessageA(window, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void setChecked(HWND window, int id, bool on)
{
    ::SendDlgItemMessageA(window, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

HINSTANCE staffModule()
{
    return ::GetModuleHandleA(nullptr);
}

} // namespace

void CStaffView::statusLine(int stringId)
{
    ShowStatusLine(LoadStringPtr(staffModule(), stringId));
}

// Derives the snap grid from the written length and the note grid. A grid of 1 tick or less counts
// as off and the field shows 1. This sets snapGrid.on, whether the grid is usable; the user's own
// switch is snapOn, which stays as it is.
void CStaffView::snapUpdate()
{
    m_entry.noteAlign = 0;
    m_entry.snapGrid.grid = ComputeSnap(m_entry.noteAlign, m_entry.noteLength, m_layout.ppq, m_entry.noteGrid);
    m_entry.snapGrid.ppq = m_layout.ppq;
    m_entry.snapGrid.on = m_entry.snapGrid.grid > 1;
    ShowSnapTicks(m_hwnd, m_entry.snapGrid.on ? static_cast<int>(m_entry.snapGrid.grid) : 1);
}

// The same derivation as snapUpdate, plus the length field. Callers set noteLength, noteTicks and
// the note grid first; a grid chosen in the Snap To dialog is replaced.
void CStaffView::lengthUpdate()
{
    m_entry.noteAlign = 0;
    m_entry.snapGrid.grid = ComputeSnap(m_entry.noteAlign, m_entry.noteLength, m_layout.ppq, m_entry.noteGrid);
    m_entry.snapGrid.ppq = m_layout.ppq;
    m_entry.snapGrid.on = m_entry.snapGrid.grid > 1;
    ShowNoteTicks(m_hwnd, m_entry.noteTicks);
    ShowSnapTicks(m_hwnd, m_entry.snapGrid.on ? static_cast<int>(m_entry.snapGrid.grid) : 1);
}

void CStaffView::ShowEntrySettings()
{
    if (!m_hwnd)
        return;
    CheckRadioRange(m_hwnd, SvLyricButton, SvThirtySecondButton, m_entry.drawKind);
    // A picked element has no written length: its value buttons stay.
    if (m_entry.drawKind >= SvWholeButton && m_entry.noteLength > 0)
    {
        // Dot and triplet exclude each other, and the triplet wins: the dot box is ticked only for
        // a dotted length that is no triplet.
        setChecked(m_hwnd, SvDotBox, !m_entry.Triplet() && NoteValueOf(m_entry.noteLength).dot);
        setChecked(m_hwnd, SvTripletBox, m_entry.Triplet());
    }
    EnableEntryButtons(m_hwnd, m_layout.resolution, StaffSettings.showPedalEvents);
    ShowNoteTicks(m_hwnd, m_entry.noteTicks);
    ShowSnapTicks(m_hwnd, m_entry.snapGrid.on ? static_cast<int>(m_entry.snapGrid.grid) : 1);
}

bool CStaffView::relayoutAfterCommand()
{
    return Relayout() != StaffLayoutNothing;
}

void CStaffView::CancelStaffCapture(unsigned code)
{
    // Only a capture held by this view's pane or ruler is ended; another window's capture is left
    // alone.
    HWND holder = ::GetCapture();
    if (!holder || (holder != m_paneWnd && holder != m_rulerWnd))
        return;
    // The pane's and the ruler's drags end on a mouse-up whose key flags
    // carry the code.
    ::SendMessageA(holder, WM_LBUTTONUP, code, 0);
    // SendMessage returns after the window has handled the mouse-up, so a capture it still holds
    // here was not given up and is released.
    if (::GetCapture() == holder)
        ::ReleaseCapture();
}

// Cases that break end in the common SetFocus, so that keys reach the view and not the button just
// pressed. Cases that return leave the focus to their helper or have found the view closing, when
// it must not be used further.
void CStaffView::OnCommand(int id, HWND, int notification)
{
    switch (id)
    {
    case SvTracksButton:
        if (isClick(notification))
        {
            pickTracks();
            return;
        }
        break;
    case StaffToolSelectId:
    case StaffToolDrawId:
    case StaffToolEraseId:
    case StaffToolScrubId:
        if (isClick(notification))
        {
            static const int kStatus[] = {IDS_STAFF_STATUS_SELECT, IDS_STAFF_STATUS_DRAW, IDS_STAFF_STATUS_ERASE,
                                          IDS_STAFF_STATUS_SCRUB};
            // The drag is cancelled while the old tool is still current, before SelectStaffTool
            // replaces it. The status table relies on consecutive tool ids: Erase (8) minus Select
            // (6) gives entry 2.
            CancelStaffCapture(kCancelDrag);
            CheckRadioRange(m_hwnd, StaffToolSelectId, StaffToolScrubId, id);
            statusLine(kStatus[id - StaffToolSelectId]);
            SelectStaffTool(id);
        }
        break;
    case SvWholeButton:
    case SvHalfButton:
    case SvQuarterButton:
    case SvEighthButton:
    case SvSixteenthButton:
    case SvThirtySecondButton:
        if (isClick(notification))
            pickNoteValue(id);
        break;
    case SvLyricButton:
    case SvChordButton:
    case SvExpressionButton:
    case SvHairpinButton:
    case SvPedalButton: pickElement(id, notification); break;
    case SvDotBox:
        if (isClick(notification))
            toggleDot(notification);
        break;
    case SvTripletBox:
        if (isClick(notification))
            toggleTriplet(notification);
        break;
    case SvNoteTicksField: promptNoteTicks(); break;
    case SvSnapBox: switchSnap(notification); break;
    case SvLayoutButton:
        if (isClick(notification))
        {
            DoStaffLayoutDialog(m_hwnd, this);
            if (!relayoutAfterCommand())
                return;
        }
        break;
    case SvResolutionCombo:
        // The focus must stay in the combo while its list is open, so this case skips the common
        // SetFocus.
        chooseResolution(notification);
        return;
    case SvFillBox:
    case SvTrimBox:
        if (isClick(notification))
        {
            // switchOption does not report the result of its relayout, so m_closing tells whether
            // the view may still be used.
            switchOption(id == SvFillBox ? m_layout.fillRests : m_layout.trimNotes, id);
            if (m_closing)
                return;
        }
        break;
    default: break;
    }
    if (m_hwnd && !m_closing)
        ::SetFocus(m_hwnd);
}

void CStaffView::pickTracks()
{
    // The set goes into the dialog with the shown track numbers and comes back with the chosen
    // ones; cancelling leaves the page as it was.
    CSet<int> numbers;
    if (m_tracks)
        for (int i = 0; i < m_tracks->GetCount(); ++i)
            numbers.Include(m_tracks->GetAt(i)->GetTrackNumber());
    const unsigned long oldHelp = SetHelpContext(HELP_STAFF_VIEW);
    const INT_PTR chosen = DoTrackSetDialog(&numbers, m_hwnd);
    SetHelpContext(oldHelp);
    if (!chosen)
    {
        ::SetFocus(m_hwnd);
        return;
    }
    auto* tracks = new CIntToTrackPtrDict;
    for (int i = 0; i < numbers.GetCount(); ++i)
    {
        const int number = numbers.GetAt(i);
        bool created = false;
        // A track that cannot be made has shown its message: leave it out.
        if (!EnsureTrack(number, true, &created))
            continue;
        if (CTrack* track = LookupTrack(number, m_layout.song))
            tracks->Add(number, track);
    }
    // The page lists were laid out from the old tracks, so they go before the dictionary is
    // replaced. The view then scrolls back to the first staff, because the new set may have fewer
    // staves than the old position needs.
    DiscardPageLists(m_layout);
    SetStaffTracks(tracks);
    m_layout.topStaff = 0;
    m_layout.originY = 0;
    RetitleWindow();
    if (Relayout() == StaffLayoutNothing)
        return;
    ::SetFocus(m_hwnd);
}

void CStaffView::pickNoteValue(int id)
{
    m_entry.drawKind = id;
    CheckRadioRange(m_hwnd, SvLyricButton, SvThirtySecondButton, id);
    // Written lengths count 32nd notes, and the button ids run from whole to 32nd in halving
    // order: whole 32, quarter 32 >> 2 = 8, 32nd 1. One 32nd is ppq >> 3 ticks, so at ppq 96 a
    // quarter is 8 * 12 = 96 ticks.
    m_entry.noteLength = 32 >> (id - SvWholeButton);
    m_entry.noteTicks = m_entry.noteLength * (m_layout.ppq >> 3);
    m_entry.noteTied = false;
    setChecked(m_hwnd, SvDotBox, false);
    setChecked(m_hwnd, SvTripletBox, false);
    // Must come before lengthUpdate, which computes the snap from the note grid.
    SetNoteGrid(32);
    EnableEntryButtons(m_hwnd, m_layout.resolution, StaffSettings.showPedalEvents);
    lengthUpdate();
    statusLine(IDS_STAFF_STATUS_NOTE_SIZE);
}

void CStaffView::pickElement(int id, int notification)
{
    if (isClick(notification))
    {
        // Only the draw kind changes; noteLength and noteTicks keep the last note value. Element
        // ids lie below SvWholeButton, which is how ShowEntrySettings and chooseResolution tell
        // them from note values.
        m_entry.drawKind = id;
        CheckRadioRange(m_hwnd, SvLyricButton, SvThirtySecondButton, id);
        EnableEntryButtons(m_hwnd, m_layout.resolution, StaffSettings.showPedalEvents);
    }
    // The status strings follow the order of the buttons, so the distance from the Lyric button
    // picks the text.
    statusLine(IDS_STAFF_STATUS_LYRIC + id - SvLyricButton);
}

void CStaffView::toggleDot(int notification)
{
    // A click has toggled the box already; a double click has not.
    if (notification == kDoubleClick)
        setChecked(m_hwnd, SvDotBox, !checked(m_hwnd, SvDotBox));
    // A triplet shortens only the ticks and leaves noteLength at the plain value, so dropping it
    // needs no correction of the length; the ticks are computed afresh below.
    if (checked(m_hwnd, SvTripletBox))
    {
        setChecked(m_hwnd, SvTripletBox, false);
        SetNoteGrid(32);
    }
    // Scales the current length, so the box must have matched it before the click. A quarter of 8
    // becomes 12 with the dot, and 12 * 2 / 3 = 8 when the dot goes.
    m_entry.noteLength = checked(m_hwnd, SvDotBox) ? m_entry.noteLength * 3 / 2 : m_entry.noteLength * 2 / 3;
    m_entry.noteTicks = m_entry.noteLength * (m_layout.ppq >> 3);
    m_entry.noteTied = false;
    lengthUpdate();
    statusLine(IDS_STAFF_STATUS_NOTE_SIZE);
}

void CStaffView::toggleTriplet(int notification)
{
    if (notification == kDoubleClick)
        setChecked(m_hwnd, SvTripletBox, !checked(m_hwnd, SvTripletBox));
    // The dot is taken out of the length first, a dotted quarter going from 12 back to 8, so that
    // the triplet is made from the plain value.
    if (checked(m_hwnd, SvDotBox))
    {
        setChecked(m_hwnd, SvDotBox, false);
        m_entry.noteLength = m_entry.noteLength * 2 / 3;
    }
    m_entry.noteTicks = m_entry.noteLength * (m_layout.ppq >> 3);
    m_entry.noteTied = false;
    if (checked(m_hwnd, SvTripletBox))
    {
        // Three triplet notes fill the time of two plain ones: at ppq 96 a quarter's 96 ticks
        // become 64 while noteLength stays 8.
        m_entry.noteTicks = m_entry.noteTicks * 2 / 3;
        SetNoteGrid(48);
    }
    else
        SetNoteGrid(32);
    lengthUpdate();
    statusLine(IDS_STAFF_STATUS_NOTE_SIZE);
}

void CStaffView::promptNoteTicks()
{
    // The prompt edits a 16-bit copy, hence the upper limit of 65535; cancelling leaves the entry
    // alone. Ticks entered here last until a note value, dot or triplet button computes them again
    // from noteLength.
    uint16_t ticks = static_cast<uint16_t>(m_entry.noteTicks);
    if (DoPromptBoxIds(m_hwnd, IDS_STAFF_NOTE_TICKS_CAPTION, IDS_STAFF_NOTE_TICKS_LABEL, &ticks, Duration16, 0, 65535,
                       HELP_STAFF_VIEW))
    {
        // The written value stays; only the sounding length changes.
        m_entry.noteTicks = ticks;
        ShowNoteTicks(m_hwnd, m_entry.noteTicks);
    }
}

void CStaffView::switchSnap(int notification)
{
    if (notification == kClick)
    {
        // A click stores and saves the user's switch only; the grid stays as it was. Editing the
        // grid takes a double or right click, handled below.
        m_entry.snapOn = checked(m_hwnd, SvSnapBox);
        SaveViewData();
        ShowSnapTicks(m_hwnd, m_entry.snapGrid.on ? static_cast<int>(m_entry.snapGrid.grid) : 1);
        return;
    }
    if (notification != kDoubleClick && notification != kCloseUp)
        return;
    if (!DoSnapToDialog(m_entry.snapGrid, m_hwnd))
        return;
    // The automatic grid is never coarser than a quarter note.
    if (m_entry.snapGrid.on && m_entry.snapGrid.grid > m_layout.ppq)
    {
        m_entry.snapGrid.grid = m_layout.ppq;
        m_entry.snapGrid.on = m_layout.ppq > 1;
    }
    ShowSnapTicks(m_hwnd, m_entry.snapGrid.on ? static_cast<int>(m_entry.snapGrid.grid) : 1);
    // Accepting a grid also turns snapping on. The box is ticked from code, so the click path is
    // called directly to store and save the switch; that nested call returns from the kClick
    // branch and goes no deeper.
    if (!checked(m_hwnd, SvSnapBox))
    {
        setChecked(m_hwnd, SvSnapBox, true);
        switchSnap(kClick);
    }
}

void CStaffView::chooseResolution(int notification)
{
    HWND combo = ::GetDlgItem(m_hwnd, SvResolutionCombo);
    if (notification == kCloseUp)
    {
        if (::GetFocus() == combo)
            ::SetFocus(m_hwnd);
        return;
    }
    if (notification != kSelectionChange)
        return;
    const int chosen = static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives -1 without a selection. Picking the current resolution again ends no drag
    // and causes no relayout.
    if (chosen < 0 || chosen > 3 || chosen == m_layout.resolution)
        return;
    CancelStaffCapture(kCancelDrag);
    m_layout.resolution = chosen;
    SaveViewData();
    if (m_entry.drawKind >= SvWholeButton)
    {
        // A value shorter than the resolution shows becomes one unit of it.
        if (m_entry.noteLength < (16 >> chosen))
        {
            // One unit is 8 >> chosen 32nds, and lengths below two units fall back to it. At
            // resolution 2 the limit is 4, so a dotted sixteenth of 3 becomes a plain sixteenth of
            // 2, whose button is SvQuarterButton + 2. noteTicks is not touched.
            m_entry.noteLength = 8 >> chosen;
            m_entry.drawKind = chosen + SvQuarterButton;
            CheckRadioRange(m_hwnd, SvLyricButton, SvThirtySecondButton, m_entry.drawKind);
            setChecked(m_hwnd, SvDotBox, false);
            setChecked(m_hwnd, SvTripletBox, false);
            SetNoteGrid(32);
            snapUpdate();
        }
        // Rounds the sounding ticks to whole units and converts them to 32nds. At ppq 96 and
        // resolution 1 the unit is 48 ticks: 144 ticks give (24 + 144) / 48 = 3, shifted by 2 is
        // 12. A written quarter of 8 is less than that, so the note is tied. The test on quantum
        // avoids a division by zero for a tiny ppq.
        const int quantum = m_layout.ppq >> chosen;
        const int rounded = quantum > 0
                                ? (((m_layout.ppq >> (chosen + 1)) + std::min(m_entry.noteTicks, 65000)) / quantum) << (3 - chosen)
                                : 0;
        m_entry.noteTied = m_entry.noteLength < rounded;
    }
    EnableEntryButtons(m_hwnd, m_layout.resolution, StaffSettings.showPedalEvents);
    if (!relayoutAfterCommand())
        return;
    ::SetFocus(m_hwnd);
}

void CStaffView::switchOption(bool& option, int id)
{
    // The drag ends before the option changes, while the page still matches the layout it started
    // on. The option is a reference into m_layout, so the relayout reads the new value.
    CancelStaffCapture(kCancelDrag);
    option = checked(m_hwnd, id);
    SaveViewData();
    relayoutAfterCommand();
}

void CStaffView::OnPedalSettingChanged()
{
    // The layout takes the new setting first, so that the Relayout at the end already follows it.
    ApplyStaffSettings(m_layout);
    if (!StaffSettings.showPedalEvents && m_entry.drawKind == SvPedalButton)
        pickNoteValue(SvQuarterButton);
    EnableEntryButtons(m_hwnd, m_layout.resolution, StaffSettings.showPedalEvents);
    Relayout();
}

bool CStaffView::OnMeasureItem(MEASUREITEMSTRUCT* item)
{
    if (item->CtlType != ODT_COMBOBOX || item->CtlID != SvResolutionCombo)
        return false;
    MeasureResolutionItem(staffModule(), item);
    return true;
}

bool CStaffView::OnDrawItem(const DRAWITEMSTRUCT* item)
{
    if (item->CtlID == SvResolutionCombo)
    {
        DrawResolutionItem(staffModule(), item);
        return true;
    }
    if (item->CtlID == SvTracksButton)
    {
        char name[64] = "";
        // The string resource holds the button's bitmap name, which is stripped of mnemonic marks
        // before it is used.
        StripMnemonicPairs(LoadStringPtr(staffModule(), IDS_STAFF_BUTTON_TRACKS), name, sizeof name);
        DrawBitmapButton(staffModule(), name, item);
        return true;
    }
    return false;
}
