// The right-click dialog "WidgetAssign": the track (or output port) a
// widget is bound to, chosen from a list or typed.
#include <cstdio>
#include <string>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/panels/PanelIds.h"
#include "src32/wnx/panels/model/Dependent.h"
#include "src32/wnx/panels/recording/WidgetRecording.h"
#include "src32/wnx/panels/view/PanelView.h"
#include "src32/wnx/panels/widgets/Widget.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/strings/ResourceStrings.h"

namespace {

// Lives on the stack of OpenWidgetAssignDialog while the modal dialog runs. The buffer follows the
// list or edit as the user works; number keeps the starting value until acceptNumber takes a new
// one, so a cancelled dialog leaves it alone.
struct AssignState
{
    CWidget* widget = nullptr;
    CDependent* target = nullptr;
    bool toPort = false;
    int portCount = 0;
    int number = 0;
    char buffer[256] = "";
};

// The fallback also replaces a resource string that exists but is empty.
const char* text(int id, const char* fallback)
{
    HINSTANCE module = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    const char* found = LoadStringPtr(module, id);
    return found && *found ? found : fallback;
}

void addEntry(HWND combo, const char* entry, int number, bool select)
{
    // The returned index is needed for the item data and the selection, because a sorted combo box
    // may not put the new entry last.
    const LRESULT index = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), number);
    if (select)
        ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void initDialog(HWND dialog, AssignState& s)
{
    // The dialog has one combo box for tracks and one for ports; only the one that fits the
    // widget's binding is shown and filled.
    const int shown = s.toPort ? IDC_WIDGET_ASSIGN_PORT : IDC_WIDGET_ASSIGN_TRACK;
    const int hidden = s.toPort ? IDC_WIDGET_ASSIGN_TRACK : IDC_WIDGET_ASSIGN_PORT;
    ::ShowWindow(::GetDlgItem(dialog, hidden), SW_HIDE);
    HWND combo = ::GetDlgItem(dialog, shown);
    ::ShowWindow(combo, SW_SHOW);
    ::SetDlgItemTextA(dialog, IDD_WIDGET_ASSIGN_LABEL,
                      s.toPort ? text(IDS_PANEL_PORT_LABEL, "Port:") : text(IDS_PANEL_TRACK_LABEL, "Track:"));
    bool listed = false;
    char entry[300];
    if (s.toPort)
    {
        for (int i = 0; i < s.portCount; ++i)
        {
            std::snprintf(entry, sizeof entry, "%d: %s", i + 1, (CTheOutPorts::GetName(i) ? CTheOutPorts::GetName(i) : ""));
            // The label counts ports from 1, but the item data keeps the index from 0, which is
            // what the range check and SetPortNumber work with.
            addEntry(combo, entry, i, i == s.number);
            listed = listed || i == s.number;
        }
    }
    else if (CurrentSeq)
    {
        const CIntToTrackPtrDict* tracks = CurrentSeq->GetTracks();
        for (int i = 0; i < tracks->GetCount(); ++i)
        {
            int number = 0;
            CTrack* track = nullptr;
            tracks->GetAt(i, &number, &track);
            std::snprintf(entry, sizeof entry, "%d: %s", number + 1, track->GetName() ? track->GetName() : "");
            // The song's dictionary counts tracks from 0 and the widget from 1: key 4 is listed as
            // "5: name" with 5 as its item data, so a choice can be stored without conversion.
            addEntry(combo, entry, number + 1, number + 1 == s.number);
            listed = listed || number + 1 == s.number;
        }
    }
    // A widget may name a track or port that the song or system does not have. Its bare number is
    // then added and selected, so that the present binding still shows.
    if (!listed)
    {
        std::snprintf(entry, sizeof entry, "%d", s.number);
        addEntry(combo, entry, s.number, true);
    }
    // Only a constant or a plain alias can be given a new number; for any other formula, or with
    // no target, the combo box just displays the number. A port list also needs at least one port.
    const bool editable = s.target && (s.target->IsConstant() || s.target->IsVariable()) && (!s.toPort || s.portCount > 0);
    ::EnableWindow(combo, editable ? TRUE : FALSE);
}

// Checks the buffer, not the control, and changes the state only when the number is accepted. An
// empty edit parses as 0, which the track range refuses and the port range allows. With no ports
// the port check is skipped; the combo box is then disabled and the buffer still holds the number
// the dialog opened with.
bool acceptNumber(HWND dialog, AssignState& s)
{
    int number = 0;
    const bool parsed = ParseAssignNumber(s.buffer, &number) != 0;
    if (!s.toPort)
    {
        if (!parsed || number < 1 || number > 256)
        {
            ::MessageBoxA(dialog, text(IDS_PANEL_TRACK_RANGE, "Track number must be in the range 1...256!"),
                          text(IDS_PANEL_ERROR, "Error"), MB_OK | MB_ICONSTOP);
            ::SetFocus(::GetDlgItem(dialog, IDC_WIDGET_ASSIGN_TRACK));
            return false;
        }
    }
    else if (s.portCount > 0 && (!parsed || number < 0 || number > s.portCount - 1))
    {
        char message[128];
        std::snprintf(message, sizeof message, text(IDS_PANEL_PORT_RANGE, "Port number must be in the range 0...%d!"),
                      s.portCount - 1);
        ::MessageBoxA(dialog, message, text(IDS_PANEL_ERROR, "Error"), MB_OK | MB_ICONSTOP);
        ::SetFocus(::GetDlgItem(dialog, IDC_WIDGET_ASSIGN_PORT));
        return false;
    }
    s.number = number;
    return true;
}

INT_PTR CALLBACK assignProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // No exception may leave a callback that Windows calls, so one thrown here ends as an
    // unhandled message.
    try
    {
        auto* s = reinterpret_cast<AssignState*>(::GetWindowLongPtrA(dialog, DWLP_USER));
        switch (message)
        {
        case WM_INITDIALOG:
            ::SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            initDialog(dialog, *reinterpret_cast<AssignState*>(lParam));
            return TRUE;
        case WM_COMMAND:
        {
            const int id = LOWORD(wParam);
            // Messages can arrive before WM_INITDIALOG has stored the state pointer, and then
            // there is nothing to work on.
            if (!s)
                break;
            if ((id == IDC_WIDGET_ASSIGN_TRACK || id == IDC_WIDGET_ASSIGN_PORT))
            {
                HWND combo = reinterpret_cast<HWND>(lParam);
                if (HIWORD(wParam) == CBN_SELCHANGE)
                {
                    // On CBN_SELCHANGE the edit part does not show the new choice yet, and its
                    // label would not parse as a number anyway, so the number comes from the item
                    // data. CBN_EDITCHANGE arrives after the text has changed, so there the text
                    // itself is read.
                    const LRESULT index = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
                    const LRESULT number = ::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
                    std::snprintf(s->buffer, sizeof s->buffer, "%d", static_cast<int>(number));
                }
                else if (HIWORD(wParam) == CBN_EDITCHANGE)
                    ::GetWindowTextA(combo, s->buffer, sizeof s->buffer);
                return TRUE;
            }
            if (id == IDOK)
            {
                // A refused number leaves the dialog open, with the focus back on the combo box.
                if (acceptNumber(dialog, *s))
                    ::EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (id == IDCANCEL)
            {
                ::EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            break;
        }
        default: break;
        }
    }
    catch (...)
    {
    }
    return FALSE;
}

} // namespace

void OpenWidgetAssignDialog(CPanelView* view, HWND window, CWidget* widget)
{
    if (!view || !widget)
        return;
    AssignState s;
    s.widget = widget;
    s.toPort = widget->IsToPort() != 0;
    s.target = s.toPort ? widget->GetPortFormula() : widget->GetTrackFormula();
    s.portCount = CTheOutPorts::GetMidiPortCount();
    s.number = s.toPort ? widget->GetTargetPort() : widget->GetTrackNumber();
    // Seeds the buffer, so that OK without any edit parses back to the present number.
    std::snprintf(s.buffer, sizeof s.buffer, "%d", s.number);
    // Owning the dialog by the frame's last active popup keeps it above a popup window that is
    // already open.
    HWND owner = FrameWindow ? ::GetLastActivePopup(FrameWindow) : nullptr;
    HINSTANCE module = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    // Cancel and a dialog that could not be created both return something other than IDOK, and the
    // widget stays as it was.
    if (::DialogBoxParamA(module, "WidgetAssign", owner, assignProc, reinterpret_cast<LPARAM>(&s)) != IDOK)
        return;
    view->SetLive(0);
    // With an alias as the target, the alias takes the number and the widget stays bound to it, so
    // other widgets that use the alias for their track or port change too. Flush is 0, so dirty
    // readers are not updated by this call.
    if (s.target && s.target->IsVariable())
        s.target->SetValue(s.number, 0, nullptr, 0);
    else if (!s.toPort)
    {
        // A widget is bound to a track or to a port, so setting one clears the text of the other.
        widget->SetTrackNumber(s.number);
        widget->SetPortText(nullptr);
        widget->SetToPortRaw(0);
    }
    else if (s.portCount > 0)
    {
        widget->SetTrackText(nullptr);
        widget->SetPortNumber(s.number);
    }
    view->SetLive(1);
    PanelRect r = widget->bounds;
    view->InvalidatePanelRect(r, true);
    (void)window;
    view->MarkPanelModified();
}
