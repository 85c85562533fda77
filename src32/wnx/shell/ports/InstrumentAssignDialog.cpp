/*
 * Runs the modal dialog that maps output ports and channels to instrument definitions. A line of
 * the port list stands for port * 16 + channel, and that number is the key used throughout.
 * Choosing an instrument writes straight into CTheInstrMap, while the dialog's state remembers
 * what each changed line had, so that Close can put it back on Cancel. After a change
 * ShowAssignment brings the instrument list and the drawn link back in step with the map. The save
 * flag and the map path outlive the dialog.
 */
#include "src32/wnx/shell/ports/InstrumentAssignDialog.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/InstrumentSet.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/shell/errors/GuardedDialogProc.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/file/ReplacingSaveBox.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/ports/PortDialogIds.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/EffectsServices.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/wndbase/ListBoxPairLine.h"

namespace {

const int kHelpButton = 32536;
const int kChannels = 16;

// On at first; Close sets it from the check box, and the next run of the dialog shows it again.
int g_saveChanges = 1;
std::string g_mapPath;

// An empty g_mapPath stands for the default file, which is why a null path given to
// SetInstrumentMapPath goes back to it.
std::string MapPath()
{
    return g_mapPath.empty() ? ProgramFile("INSTRMAP.INI") : g_mapPath;
}

// Lives on the stack of DoInstrumentAssignDialog and reaches the dialog through the init
// parameter, so the pointer is good only while the modal call runs.
struct AssignDialog
{
    int preselect = 0;
    CListBoxPairLine line{PS_SOLID, 2, ::GetSysColor(COLOR_BTNTEXT), ::GetSysColor(COLOR_BTNFACE)};
    // What each line changed in the dialog held before, so that Cancel can
    // put it back even where the assignment file does not name it.
    std::map<int, CInstrument*> before;
};

// Null until WM_INITDIALOG has stored the pointer. Windows sends some messages, such as
// WM_SETFONT, before that, so callers test the result.
AssignDialog* StateOf(HWND dialog)
{
    return reinterpret_cast<AssignDialog*>(::GetWindowLongPtrA(dialog, DWLP_USER));
}

HWND Lines(HWND dialog)
{
    return ::GetDlgItem(dialog, IDC_ASSIGN_PORTS);
}

HWND AssignedInstruments(HWND dialog)
{
    return ::GetDlgItem(dialog, IDC_ASSIGN_INSTRUMENTS);
}

// The port list has to be a multiple-selection box: for a single-selection one LB_GETSELCOUNT
// gives LB_ERR, which is negative and ends as an empty result here.
std::vector<int> SelectedLines(HWND dialog)
{
    const int count = static_cast<int>(::SendMessageA(Lines(dialog), LB_GETSELCOUNT, 0, 0));
    std::vector<int> lines(static_cast<size_t>(count > 0 ? count : 0));
    if (count > 0)
        ::SendMessageA(Lines(dialog), LB_GETSELITEMS, static_cast<WPARAM>(count),
                       reinterpret_cast<LPARAM>(lines.data()));
    return lines;
}

void FillLines(HWND dialog)
{
    for (int port = 0; port < CTheOutPorts::GetMidiPortCount(); ++port)
    {
        const char* name = CTheOutPorts::GetName(port);
        for (int channel = 0; channel < kChannels; ++channel)
        {
            const std::string text = std::to_string(port + 1) + ": " + (name ? name : "") + " / " +
                                     std::to_string(channel + 1);
            ::SendMessageA(Lines(dialog), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
    }
}

void FillInstruments(HWND dialog)
{
    HWND list = AssignedInstruments(dialog);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    CInstrumentSet* instruments = SeqGetTheInstruments();
    for (int i = 0; instruments && i < instruments->GetCount(); ++i)
        ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(instruments->GetAt(i)->GetName()));
}

// Only the gap between the lists is invalidated; the link itself is drawn by the WM_PAINT that
// follows.
void RepaintLink(HWND dialog)
{
    if (AssignDialog* state = StateOf(dialog))
    {
        const RECT gap = state->line.Gap();
        ::InvalidateRect(dialog, &gap, TRUE);
    }
}

// The instrument of the selected lines when they all have the same one.
void ShowAssignment(HWND dialog)
{
    const std::vector<int> lines = SelectedLines(dialog);
    CInstrument* common = nullptr;
    bool same = !lines.empty();
    for (size_t i = 0; same && i < lines.size(); ++i)
    {
        CInstrument* instrument = CTheInstrMap::Get(lines[i] / kChannels, lines[i] % kChannels);
        if (i == 0)
            common = instrument;
        else if (instrument != common)
            same = false;
    }
    // Stays LB_ERR when the lines differ, none is selected or they have no instrument, and the
    // list then loses its selection. LB_SETCURSEL sends no LBN_SELCHANGE, so showing an assignment
    // does not make one.
    LRESULT index = LB_ERR;
    if (same && common)
        index = ::SendMessageA(AssignedInstruments(dialog), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(common->GetName()));
    ::SendMessageA(AssignedInstruments(dialog), LB_SETCURSEL, index == LB_ERR ? static_cast<WPARAM>(-1) : index, 0);
    RepaintLink(dialog);
}

CInstrument* ChosenInstrument(HWND dialog)
{
    const LRESULT index = ::SendMessageA(AssignedInstruments(dialog), LB_GETCURSEL, 0, 0);
    if (index == LB_ERR)
        return nullptr;
    const LRESULT length = ::SendMessageA(AssignedInstruments(dialog), LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // One byte more than the length, because LB_GETTEXT also writes the terminating zero; the
    // resize below takes it off again.
    std::string name(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    ::SendMessageA(AssignedInstruments(dialog), LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&name[0]));
    name.resize(name.size() - 1);
    CInstrument* instrument = nullptr;
    // The instrument is found by its name, not by its index, so the list box may show the names in
    // an order other than the set's.
    CInstrumentSet* instruments = SeqGetTheInstruments();
    if (!instruments || !instruments->Find(name.c_str(), &instrument))
        return nullptr;
    return instrument;
}

void AssignChosen(HWND dialog)
{
    AssignDialog* state = StateOf(dialog);
    {
        CWaitCursor wait;
        CInstrument* instrument = ChosenInstrument(dialog);
        for (int line : SelectedLines(dialog))
        {
            const int port = line / kChannels, channel = line % kChannels;
            // Only the first change of a line is recorded. A line taken from A to B and then to C
            // still holds A, which is what Cancel needs.
            if (state && !state->before.count(line))
                state->before[line] = CTheInstrMap::Get(port, channel);
            CTheInstrMap::Set(port, channel, instrument);
        }
    }
    // The map is read back after the assignment, so the list shows what the engine now holds.
    ShowAssignment(dialog);
}

// Compares pointers without looking into the instrument, so it can be asked about one that the
// editor has already deleted.
bool InSet(CInstrument* instrument)
{
    CInstrumentSet* instruments = SeqGetTheInstruments();
    for (int i = 0; instruments && i < instruments->GetCount(); ++i)
        if (instruments->GetAt(i) == instrument)
            return true;
    return false;
}

void Define(HWND dialog)
{
    if (DoInstrumentTreeDialog(dialog, ChosenInstrument(dialog)))
    {
        // An instrument the editor deleted is not put back by Cancel.
        if (AssignDialog* state = StateOf(dialog))
            for (auto& entry : state->before)
                if (entry.second != SeqGetTheDefaultInstrument() && !InSet(entry.second))
                    entry.second = SeqGetTheDefaultInstrument();
        // Filling the list again drops its selection, so ShowAssignment must follow. The Cancel
        // button gets the Close text because cancelling restores assignments, not the definitions
        // changed in the editor.
        FillInstruments(dialog);
        ::SetDlgItemTextA(dialog, IDCANCEL, LoadProgramString(IDS_CLOSE_BUTTON).c_str());
        ShowAssignment(dialog);
    }
    ::SetFocus(Lines(dialog));
}

void Close(HWND dialog, int result)
{
    // Read before the two cases part, so the check box is remembered after Cancel too.
    g_saveChanges = ::IsDlgButtonChecked(dialog, IDC_ASSIGN_SAVE) == BST_CHECKED ? 1 : 0;
    if (result == IDCANCEL)
    {
        // The lines changed here get back what they had; the file's
        // assignments then apply over the map as the program started.
        if (AssignDialog* state = StateOf(dialog))
            for (const auto& entry : state->before)
                CTheInstrMap::Set(entry.first / kChannels, entry.first % kChannels, entry.second);
        CTheInstrMap::ReadFile(MapPath().c_str());
    }
    else if (g_saveChanges)
    {
        // The map replaces its file only once written whole; a failure
        // shows the box of every save.
        SaveReplacing(MapPath().c_str(), [](const char* path) { return CTheInstrMap::WriteFile(path) == 1; });
    }
    ::EndDialog(dialog, result);
}

INT_PTR AssignMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
    {
        // The state is stored before anything else, because ShowAssignment reaches it through
        // StateOf to repaint the link.
        AssignDialog* state = reinterpret_cast<AssignDialog*>(lParam);
        ::SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        FillLines(dialog);
        FillInstruments(dialog);
        const int count = static_cast<int>(::SendMessageA(Lines(dialog), LB_GETCOUNT, 0, 0));
        // A preselected line past the end, as when there are no output ports, is left out.
        if (state->preselect < count)
        {
            ::SendMessageA(Lines(dialog), LB_SETSEL, TRUE, state->preselect);
            ::SendMessageA(Lines(dialog), LB_SETCARETINDEX, static_cast<WPARAM>(state->preselect), FALSE);
        }
        ::CheckDlgButton(dialog, IDC_ASSIGN_SAVE, g_saveChanges ? BST_CHECKED : BST_UNCHECKED);
        ::EnableWindow(::GetDlgItem(dialog, IDC_ASSIGN_DEFINE), count > 0);
        // The line is attached before ShowAssignment, which asks it for the gap to repaint.
        state->line.Attach(dialog, Lines(dialog), AssignedInstruments(dialog));
        ShowAssignment(dialog);
        return TRUE;
    }
    case WM_PAINT:
    {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(dialog, &paint);
        if (AssignDialog* state = StateOf(dialog))
            state->line.DrawLink(dc, Lines(dialog), AssignedInstruments(dialog));
        ::EndPaint(dialog, &paint);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case IDC_ASSIGN_PORTS:
            if (HIWORD(wParam) == LBN_SELCHANGE)
                ShowAssignment(dialog);
            return TRUE;
        // A double click posts IDOK instead of closing at once, so the list box finishes its own
        // notification before the dialog ends.
        case IDC_ASSIGN_INSTRUMENTS:
            if (HIWORD(wParam) == LBN_SELCHANGE)
                AssignChosen(dialog);
            else if (HIWORD(wParam) == LBN_DBLCLK)
                ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            return TRUE;
        case IDC_ASSIGN_DEFINE:
            Define(dialog);
            return TRUE;
        case IDOK:
        case IDCANCEL:
            Close(dialog, LOWORD(wParam));
            return TRUE;
        case kHelpButton:
            ShowHelpTopic(HELP_INSTRUMENTS);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

} // namespace

INT_PTR DoInstrumentAssignDialog(HWND owner, int port, int channel)
{
    AssignDialog state;
    state.preselect = (port < 0 ? 0 : port) * kChannels + (channel < 0 ? 0 : channel);
    const unsigned long previousHelp = SetHelpContext(HELP_INSTRUMENTS);
    const INT_PTR result = ::DialogBoxParamA(g_hInstance, "InstrumentAssign", owner ? owner : FrameWindow,
                                             GuardedDialogProc<AssignMessage>, reinterpret_cast<LPARAM>(&state));
    SetHelpContext(previousHelp);
    // The views are told after Cancel as well, since assignments change while the dialog runs and
    // the editor's changes remain.
    UpdateAllViews(nullptr, HINT_INSTRUMENTS, 0);
    return result;
}

void SetInstrumentMapPath(const char* path)
{
    // The text is copied, so the caller's string may go away after the call.
    g_mapPath = path ? path : "";
}

int InstrumentAssignSavesChanges()
{
    return g_saveChanges;
}
