// Note Names and Drum Mode ("NoteNameList"), opened by a right click on the
// keyboard: either the names and drum mode follow the instrument assigned to
// the track, or the user picks a note-name list and drum mode for the view.
#include <cstring>

#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/NameList.h"
#include "seqeng/model/instruments/NameListSet.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/ports/InstrumentAssignDialog.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/views/pianoroll/NoteNameListIds.h"
#include "src32/wnx/views/pianoroll/NoteView.h"

namespace {

// Runs the dialog through a table of fields and writes the outcome to the view only when the
// dialog returns 1. The radio buttons and the check box come back as field values; the combo box
// is filled and read here, so its choice comes back through s_chosenList instead. The statics
// carry the view in and the list out, so they are set before the dialog starts, and s_dialogView
// is cleared when it ends.
constexpr unsigned long kNoteNamesHelpContext = 1017;
constexpr unsigned long kInstrumentAssignHelpContext = 411;

// The view whose dialog runs (one modal dialog at a time) and the list the
// user chose, read back at OK.
CNoteView* s_dialogView = nullptr;
CNameList* s_chosenList = nullptr;

void enableOwnChoice(HWND dialog, bool own)
{
    ::EnableWindow(::GetDlgItem(dialog, IDC_NOTENAMES_CONFIGURE), !own);
    ::EnableWindow(::GetDlgItem(dialog, IDC_NOTENAMES_LIST), own);
    ::EnableWindow(::GetDlgItem(dialog, IDC_NOTENAMES_DRUM), own);
}

void fillLists(HWND dialog)
{
    HWND combo = ::GetDlgItem(dialog, IDC_NOTENAMES_LIST);
    CNameListSet* lists = SeqGetTheNoteNames();
    if (!combo || !lists)
        return;
    for (int i = 0; i < lists->GetCount(); ++i)
    {
        const char* title = lists->GetAt(i)->GetTitle();
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title ? title : ""));
    }
    // NoteNames() answers null for a list that the set no longer holds, which leaves the combo box
    // without a selection.
    CNameList* current = s_dialogView ? s_dialogView->NoteNames() : nullptr;
    if (current && current->GetTitle())
        ::SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(current->GetTitle()));
}

// The list of the selected title (case ignored, the first in the set).
CNameList* selectedList(HWND dialog)
{
    HWND combo = ::GetDlgItem(dialog, IDC_NOTENAMES_LIST);
    CNameListSet* lists = SeqGetTheNoteNames();
    const LRESULT item = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (!lists || item == CB_ERR)
        return nullptr;
    char title[256] = "";
    // CB_GETLBTEXT takes no buffer size, so the length is checked first; 255 characters plus the
    // terminator just fit.
    if (::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0) >= static_cast<LRESULT>(sizeof title))
        return nullptr;
    ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(title));
    // Going by title rather than item number frees the combo box to order its items differently
    // from the set.
    for (int i = 0; i < lists->GetCount(); ++i)
    {
        const char* listTitle = lists->GetAt(i)->GetTitle();
        if (::lstrcmpiA(listTitle ? listTitle : "", title) == 0)
            return lists->GetAt(i);
    }
    return nullptr;
}

INT_PTR CALLBACK noteNameListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if (message == WM_INITDIALOG)
        {
            // The common handler goes first, since the radio state read below has to be set by
            // then; its result is passed on unchanged.
            const INT_PTR result = CommonDlgHandler(dialog, message, wParam, lParam);
            fillLists(dialog);
            enableOwnChoice(dialog, ::IsDlgButtonChecked(dialog, IDC_NOTENAMES_THESE) == BST_CHECKED);
            return result;
        }
        if (message == WM_COMMAND)
            switch (LOWORD(wParam))
            {
            // Read while the combo box still exists; the common handler below then deals with OK
            // itself.
            case IDOK: s_chosenList = selectedList(dialog); break;
            case IDC_NOTENAMES_CONFIGURE:
                if (::IsDlgButtonChecked(dialog, IDC_NOTENAMES_ASSIGNED) == BST_CHECKED && s_dialogView &&
                    s_dialogView->m_pTrack)
                {
                    const CTrack* track = s_dialogView->m_pTrack;
                    const unsigned long previous = SetHelpContext(kInstrumentAssignHelpContext);
                    DoInstrumentAssignDialog(dialog, track->GetPort(), track->GetChan() >= 0 ? track->GetChan() : 0);
                    SetHelpContext(previous);
                    ::SetFocus(::GetDlgItem(dialog, IDC_NOTENAMES_ASSIGNED));
                }
                return TRUE;
            case IDC_NOTENAMES_ASSIGNED:
                if (HIWORD(wParam) == BN_CLICKED)
                    enableOwnChoice(dialog, false);
                break;
            case IDC_NOTENAMES_THESE:
                if (HIWORD(wParam) == BN_CLICKED)
                {
                    enableOwnChoice(dialog, true);
                    HWND combo = ::GetDlgItem(dialog, IDC_NOTENAMES_LIST);
                    // With nothing selected OK would yield no list, so the first item is
                    // preselected.
                    if (::SendMessageA(combo, CB_GETCURSEL, 0, 0) == CB_ERR)
                        ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
                }
                break;
            default: break;
            }
        return CommonDlgHandler(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        // An exception must not pass through the dialog manager's code, so it ends here as a
        // message not handled.
        return 0;
    }
}

} // namespace

int CNoteView::DoNoteNameListDialog()
{
    // The radio value counts from the first button: 0 follows the assigned instrument, 1 uses the
    // user's own choice.
    DialogField fields[] = {
        {IDC_NOTENAMES_ASSIGNED, Radio, m_bUseAssigned ? 0 : 1, IDC_NOTENAMES_ASSIGNED, IDC_NOTENAMES_THESE},
        {IDC_NOTENAMES_LIST, Custom, reinterpret_cast<INT_PTR>(NoteNames()), 0, 0},
        {IDC_NOTENAMES_DRUM, Check, m_bDrumMode ? 1 : 0, 0, 1},
    };
    s_dialogView = this;
    s_chosenList = nullptr;
    const unsigned long previous = SetHelpContext(kNoteNamesHelpContext);
    const INT_PTR result = DoFieldDialog(FrameWindow ? FrameWindow : m_hWnd, "NoteNameList", fields, 3, noteNameListProc);
    SetHelpContext(previous);
    s_dialogView = nullptr;
    if (result != 1)
        return 0;
    m_bUseAssigned = fields[0].value == 0 ? 1 : 0;
    if (m_bUseAssigned)
    {
        // UpdateNoteNames takes the list and drum mode from the track's instrument, so the
        // dialog's combo box and check box are ignored on this path.
        UpdateNoteNames(CurrentSeq ? CurrentSeq->GetNow() : m_tickNow, false);
        return 1;
    }
    const int drum = fields[2].value ? 1 : 0;
    // Only turning drum mode on shortens the drawing length: with m_nPPQ at 120 a default of 120
    // becomes 15, while a view already in drum mode keeps its length.
    if (!m_bDrumMode && drum && m_wDefDuration > m_nPPQ / 8)
        m_wDefDuration = static_cast<uint16_t>(m_nPPQ / 8);
    // Null is allowed: GetKeyName then falls back to pitch names.
    m_pNoteNames = s_chosenList;
    m_bDrumMode = drum;
    return 1;
}
