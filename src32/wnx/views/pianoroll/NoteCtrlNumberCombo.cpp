// The controller number box of the piano roll (an editable drop-down): for
// Control, RPN and NRPN it lists the names the instrument assigned to the
// track's port and channel defines, and takes a typed name or number (RPN
// and NRPN numbers up to 16383). Enter applies the text; Enter and Escape
// then show the current number's name and give the focus back to the view.
#include <cstdio>
#include <cstring>

#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/NameList.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "src32/wnx/views/pianoroll/NoteView.h"

namespace {

// The order matters: kinds below KindControl carry no number, and the tests with < and >= rely on
// the three numbered kinds coming last.
enum
{
    KindControl = 3,
    KindRpn = 4,
    KindNrpn = 5
};

// The edit field's own procedure hands every other message to this one.
WNDPROC s_numberEditProc = nullptr;

// Used both to format and to parse the number, so a shown number is read back by the same rules.
int numberValueKind(int kind) { return kind == KindControl ? Integer : BankOrNumber; }

// Takes Enter and Escape away from the edit field. The test works for both messages because the
// two key codes equal the characters they produce, 13 and 27.
LRESULT CALLBACK numberEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if ((message == WM_KEYDOWN || message == WM_CHAR) && (wParam == VK_RETURN || wParam == VK_ESCAPE))
        {
            HWND combo = ::GetParent(edit);
            CNoteView* view = GetNoteViewFromWindow(combo);
            // Only the key press acts. The WM_CHAR that follows it is swallowed as well, since a
            // single-line edit field would beep at it.
            if (view && message == WM_KEYDOWN)
            {
                // The text must be applied before it is shown again: ShowControllerNumberText
                // overwrites the field from m_nCtrlNumber, so the typed text would be lost. Escape
                // skips this step and thereby drops the text.
                if (wParam == VK_RETURN)
                    view->ApplyControllerNumberText();
                view->ShowControllerNumberText();
                ::SetFocus(view->GetHwnd());
            }
            return 0;
        }
    }
    catch (...)
    {
        // An exception must not leave a window procedure, because the callers above it are
        // Windows' own code.
        return 0;
    }
    return s_numberEditProc ? ::CallWindowProcA(s_numberEditProc, edit, message, wParam, lParam)
                            : ::DefWindowProcA(edit, message, wParam, lParam);
}

} // namespace

// Null means there are no names to offer: no track, a kind without numbers, or no instrument on
// the port and channel. Callers then work with bare numbers.
CNameList* CNoteView::GetControllerNameList() const
{
    if (!m_pTrack || m_nCtrlKind < KindControl)
        return nullptr;
    // A track without a channel of its own has a negative one here; channel 0 stands in for it in
    // the lookup.
    const int channel = m_pTrack->GetChan() >= 0 ? m_pTrack->GetChan() : 0;
    CInstrument* instrument = CTheInstrMap::Get(m_pTrack->GetPort(), channel);
    if (!instrument)
        return nullptr;
    if (m_nCtrlKind == KindControl)
        return instrument->GetControllerNameList();
    return m_nCtrlKind == KindRpn ? instrument->GetRpnNameList() : instrument->GetNrpnNameList();
}

void CNoteView::SubclassControllerNumberEdit()
{
    // The combo may not be laid out yet, so the edit is found by its class.
    HWND edit = m_hwndNumberCombo ? ::FindWindowExA(m_hwndNumberCombo, nullptr, "Edit", nullptr) : nullptr;
    if (!edit || edit == m_hwndNumberCombo)
        return;
    auto previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&numberEditProc)));
    // On a second call for the same edit field the old procedure is numberEditProc itself. Saving
    // that would make it call itself without end.
    if (previous != &numberEditProc)
        s_numberEditProc = previous;
}

// Rewrites the field from m_nCtrlNumber, by name if the instrument defines one and otherwise as a
// number, whatever was typed there before.
void CNoteView::ShowControllerNumberText()
{
    if (!m_hwndNumberCombo || m_nCtrlKind < KindControl)
        return;
    CNameList* names = GetControllerNameList();
    char text[ValueTextSize] = "";
    if (names && names->IsNameDefined(m_nCtrlNumber))
        std::snprintf(text, sizeof text, "%s", names->Get(m_nCtrlNumber));
    else
    {
        long number = m_nCtrlNumber;
        FormatValue(&number, numberValueKind(m_nCtrlKind), text, 0, sizeof text);
    }
    ::SetWindowTextA(m_hwndNumberCombo, text);
}

// Rebuilds the list from the current kind, track and number. Redrawing is off meanwhile, so it
// must be switched on again on the way out, followed by a full repaint.
void CNoteView::FillNumberCombo()
{
    if (!m_hwndNumberCombo)
        return;
    ::SendMessageA(m_hwndNumberCombo, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(m_hwndNumberCombo, CB_RESETCONTENT, 0, 0);
    const bool numbered = m_nCtrlKind >= KindControl;
    ::EnableWindow(m_hwndNumberCombo, numbered);
    bool selected = false;
    if (numbered)
        if (CNameList* names = GetControllerNameList())
        {
            // The walk starts before the first entry; GetNextDefined advances position itself and
            // hands back the number and its name.
            int position = -1, index = 0;
            const char* name = nullptr;
            while (names->GetNextDefined(&position, &index, &name))
            {
                char text[160];
                std::snprintf(text, sizeof text, "%s", name ? name : "");
                const LRESULT item =
                    ::SendMessageA(m_hwndNumberCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
                // CB_ADDSTRING answers with a negative code when it fails; such an entry gets
                // neither item data nor selection.
                if (item >= 0)
                {
                    ::SendMessageA(m_hwndNumberCombo, CB_SETITEMDATA, static_cast<WPARAM>(item), index);
                    if (index == m_nCtrlNumber)
                    {
                        ::SendMessageA(m_hwndNumberCombo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
                        selected = true;
                    }
                }
            }
        }
    // Selecting an item has already put its name in the field. Without a selection the current
    // number has no list entry, so its text is written separately.
    if (!numbered)
        ::SetWindowTextA(m_hwndNumberCombo, "");
    else if (!selected)
        ShowControllerNumberText();
    ::SendMessageA(m_hwndNumberCombo, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(m_hwndNumberCombo, nullptr, TRUE);
}

// Names are tried before digits, so a defined name that starts with a digit is found as a name.
// Whatever cannot be read leaves the current number as the result, which ApplyControllerNumberText
// takes as no change.
int CNoteView::ParseControllerNumber(const char* text) const
{
    if (CNameList* names = GetControllerNameList())
    {
        int index = -1;
        if (names->Find(text, &index) && index >= 0)
            return index;
    }
    // The value parser reads text without digits as 0; an unknown name keeps
    // the number instead.
    const char* first = text;
    while (*first == ' ')
        ++first;
    // Only leading spaces are skipped, so "-5" fails here and keeps the number, while " 7" goes on
    // to the parser.
    if (*first < '0' || *first > '9')
        return m_nCtrlNumber;
    long number = m_nCtrlNumber;
    if (ParseValue(text, numberValueKind(m_nCtrlKind), &number, 0, GetControllerMax()))
        return static_cast<int>(number);
    return m_nCtrlNumber;
}

// Reads the field and takes over the number it stands for. The text itself is left as typed; the
// Enter handler calls ShowControllerNumberText afterwards to tidy it.
void CNoteView::ApplyControllerNumberText()
{
    if (!m_hwndNumberCombo || m_nCtrlKind < KindControl)
        return;
    char text[129] = "";
    ::GetWindowTextA(m_hwndNumberCombo, text, sizeof text);
    const int number = ParseControllerNumber(text);
    // Stops here when nothing changed, which spares the scroll bar update and the repaint of three
    // panes.
    if (number == m_nCtrlNumber)
        return;
    m_nCtrlNumber = number;
    UpdateValueScrollBar();
    for (HWND pane : {m_hwndRuler, m_hwndCtrl, m_hwndScale})
        if (pane)
            ::InvalidateRect(pane, nullptr, TRUE);
}

// The chosen item's text is copied into the field first, because ApplyControllerNumberText reads
// its input from there.
void CNoteView::OnNumberComboSelected()
{
    const LRESULT item = ::SendMessageA(m_hwndNumberCombo, CB_GETCURSEL, 0, 0);
    if (item < 0)
        return;
    char text[160] = "";
    // CB_GETLBTEXT takes no buffer size, so the length is asked first. It excludes the final null,
    // hence the strict comparison: 159 characters still fit in 160 bytes.
    if (::SendMessageA(m_hwndNumberCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0) <
        static_cast<LRESULT>(sizeof text))
        ::SendMessageA(m_hwndNumberCombo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
    ::SetWindowTextA(m_hwndNumberCombo, text);
    ApplyControllerNumberText();
}
