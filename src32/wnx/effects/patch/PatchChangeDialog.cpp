/*
 * Lets the user choose a bank, patch and bank-select method and stores the choice in a patch event
 * or in the track. DoPatchChangeDialog loads the event into patchFields, runs the dialog and
 * copies the table back only on OK. Inside the dialog the bank text drives the patch list, which
 * is refilled from the instrument assigned to the port and channel. InsertBankPatchChange calls
 * the dialog through the replaceable patchDialog pointer, then inserts an event or changes the
 * track. Port, channel and table are file-wide, so two dialogs must not run at once.
 */
#include "src32/wnx/effects/patch/PatchChangeDialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/NameList.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/edit/actions/EventActions.h"
#include "src32/wnx/edit/snapshot/UndoDupeAndSwap.h"
#include "src32/wnx/effects/patch/PatchChangeIds.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/ports/InstrumentAssignDialog.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/views/track/BankComboBox.h"
#include "src32/wnx/views/track/TrackParamsIds.h"

namespace {

// The values the dialog moves between its controls and this table itself
// (the field code leaves kind Custom alone): bank, patch, method.
DialogField patchFields[] = {
    {0, Custom, -1, 0, 0},
    {0, Custom, 0, 0, 0},
    {0, Custom, 0, 0, 0},
};
// Row numbers of patchFields, in the order of its initialisers. A new row must be added in both
// places and in the count passed to DoFieldDialog.
enum
{
    BankRow,
    PatchRow,
    MethodRow
};

// The port and channel of the running dialog.
int dialogPort = 0;
int dialogChannel = 0;
// Set while the dialog itself rewrites the bank text.
bool rewritingBank = false;

const struct
{
    UINT name;
    int method;
} kMethods[] = {{IDS_BANKSEL_NORMAL, CInstrument::BankSelNormal},
                {IDS_BANKSEL_CTRL0, CInstrument::BankSelCtrl0},
                {IDS_BANKSEL_CTRL32, CInstrument::BankSelCtrl32},
                {IDS_BANKSEL_PATCH100, CInstrument::BankSelPatch100}};

CInstrument* assignedInstrument()
{
    // Without a port there is no instrument, and a negative channel is looked up as channel 0.
    return dialogPort >= 0 ? CTheInstrMap::Get(dialogPort, dialogChannel < 0 ? 0 : dialogChannel) : nullptr;
}

LRESULT item(HWND dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return ::SendDlgItemMessageA(dialog, id, message, wParam, lParam);
}

int bankOfCombo(HWND dialog)
{
    // Reads the edit text and not the list selection, so a typed bank counts as much as a picked
    // one.
    char text[64] = "";
    ::GetDlgItemTextA(dialog, IDC_PATCHCHANGE_BANK, text, sizeof text);
    return ReadBankText(text);
}

void fillBankCombo(HWND dialog, int bank)
{
    HWND combo = ::GetDlgItem(dialog, IDC_PATCHCHANGE_BANK);
    FillBankComboBox(combo, dialogPort, dialogChannel, bank);
    // The entry that the fill leaves selected supplies the text. With none selected, bank 300 is
    // shown as "300" and bank 0 as the no-bank string.
    const LRESULT selected = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    std::string text;
    if (selected != CB_ERR)
    {
        char itemText[160] = "";
        // CB_GETLBTEXTLEN leaves out the terminator, so the strict comparison keeps room for it:
        // 159 characters still fit, and a longer item gives an empty text.
        if (::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0) < static_cast<LRESULT>(sizeof itemText))
            ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(itemText));
        text = itemText;
    }
    else
        text = bank != 0 ? std::to_string(bank) : LoadProgramString(IDS_PATCHCHANGE_NO_BANK);
    // Edit notifications that arrive while the flag is set are ignored by onBankEdited, which
    // would otherwise refill the patch list or rewrite the text again.
    rewritingBank = true;
    ::SetWindowTextA(combo, text.c_str());
    rewritingBank = false;
}

// The 128 names of the bank in the combo; wanted -1 keeps the selection.
void fillPatchList(HWND dialog, int wanted)
{
    HWND list = ::GetDlgItem(dialog, IDC_PATCHCHANGE_PATCH);
    // Must be read before LB_RESETCONTENT clears the selection. If nothing is selected this stays
    // -1, and LB_SETCURSEL with -1 selects nothing.
    if (wanted == -1)
        wanted = static_cast<int>(::SendMessageA(list, LB_GETCURSEL, 0, 0));
    const CInstrument* instrument = assignedInstrument();
    // The bank comes from the combo's text, so that text must be up to date before this runs. With
    // no instrument, or no list for the bank, the default names are used.
    const CNameList* names = instrument ? instrument->GetPatchNameList(bankOfCombo(dialog)) : nullptr;
    if (!names)
        names = CInstrument::GetDefaultPatchNames();
    ::SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // The list index is the patch number that readValues stores, so every patch gets an entry,
    // named or not, and the list box must not sort them.
    for (int patch = 0; patch < 128; ++patch)
    {
        const char* name = names ? names->Get(patch) : nullptr;
        // A missing or empty name is replaced by the number, so an unnamed patch 57 reads "57".
        const std::string text = name && *name ? std::string(name) : std::to_string(patch);
        ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(wanted), 0);
    ::SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    // While WM_INITDIALOG runs the dialog is not yet visible, and its first paint draws the list
    // anyway.
    if (::IsWindowVisible(dialog))
        ::InvalidateRect(list, nullptr, TRUE);
}

void initDialog(HWND dialog)
{
    ::SetDlgItemTextA(dialog, IDC_PATCHCHANGE_PORT, dialogPort >= 0 ? CTheOutPorts::GetName(dialogPort) : "");
    ::SetDlgItemInt(dialog, IDC_PATCHCHANGE_CHANNEL, static_cast<UINT>(dialogChannel + 1), FALSE);
    for (const auto& method : kMethods)
    {
        const LRESULT at = item(dialog, IDC_PATCHCHANGE_METHOD, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(LoadProgramString(method.name).c_str()));
        // The item data holds the method value, which readValues and drawMethod use in place of
        // the item's position.
        item(dialog, IDC_PATCHCHANGE_METHOD, CB_SETITEMDATA, static_cast<WPARAM>(at), method.method);
        if (method.method == patchFields[MethodRow].value)
            item(dialog, IDC_PATCHCHANGE_METHOD, CB_SETCURSEL, static_cast<WPARAM>(at));
    }
    // The bank goes first, because fillPatchList reads it back from the combo.
    fillBankCombo(dialog, static_cast<int>(patchFields[BankRow].value));
    fillPatchList(dialog, static_cast<int>(patchFields[PatchRow].value));
    ::SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(dialog, IDC_PATCHCHANGE_PATCH)), TRUE);
}

void readValues(HWND dialog)
{
    patchFields[BankRow].value = bankOfCombo(dialog);
    patchFields[PatchRow].value = item(dialog, IDC_PATCHCHANGE_PATCH, LB_GETCURSEL);
    const LRESULT method = item(dialog, IDC_PATCHCHANGE_METHOD, CB_GETCURSEL);
    // With no method selected the table keeps the value it was loaded with.
    if (method != CB_ERR)
        patchFields[MethodRow].value = item(dialog, IDC_PATCHCHANGE_METHOD, CB_GETITEMDATA, static_cast<WPARAM>(method));
}

void onBankSelected(HWND dialog)
{
    // At CBN_SELCHANGE the edit field still holds the old text. The chosen item's text is copied
    // there first, so that fillPatchList reads the new bank.
    HWND combo = ::GetDlgItem(dialog, IDC_PATCHCHANGE_BANK);
    const LRESULT selected = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (selected != CB_ERR)
    {
        char text[160] = "";
        if (::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0) < static_cast<LRESULT>(sizeof text))
            ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text));
        rewritingBank = true;
        ::SetWindowTextA(combo, text);
        rewritingBank = false;
    }
    fillPatchList(dialog, -1);
}

void onBankEdited(HWND dialog)
{
    if (rewritingBank)
        return;
    HWND combo = ::GetDlgItem(dialog, IDC_PATCHCHANGE_BANK);
    char text[64] = "";
    ::GetWindowTextA(combo, text, sizeof text);
    const std::string none = LoadProgramString(IDS_PATCHCHANGE_NO_BANK);
    // Only a text starting with a digit, or the exact no-bank string, is left alone. Typing "x" or
    // clearing the field brings back the no-bank string, fully selected so that the next key
    // replaces it: a "5" typed then stands as bank 5.
    if (!(text[0] >= '0' && text[0] <= '9') && none != text)
    {
        rewritingBank = true;
        ::SetWindowTextA(combo, none.c_str());
        ::SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        rewritingBank = false;
    }
    fillPatchList(dialog, -1);
}

void onInstruments(HWND dialog)
{
    // Taken before the assignments can change, so that the rebuilt combo returns to the same bank.
    const int bank = bankOfCombo(dialog);
    DoInstrumentAssignDialog(dialog, dialogPort, dialogChannel);
    fillBankCombo(dialog, bank);
    // The newly assigned instrument may name its patches differently and use another method, so
    // the names are reloaded and the method combo is repainted to move its "*".
    fillPatchList(dialog, -1);
    ::InvalidateRect(::GetDlgItem(dialog, IDC_PATCHCHANGE_METHOD), nullptr, TRUE);
    ::SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(dialog, IDC_PATCHCHANGE_PATCH)), TRUE);
    SetHelpContext(CMD_INSERT_BANK_PATCH);
}

// The method items: the text, then a bold "*" after the method that the
// assigned instrument itself uses.
void drawMethod(HWND dialog, const DRAWITEMSTRUCT* draw)
{
    const bool selected = (draw->itemState & ODS_SELECTED) != 0;
    // An item id of -1 means there is no item to draw, and at most the focus rectangle is left to
    // do.
    if (draw->itemID != static_cast<UINT>(-1))
    {
        ::FillRect(draw->hDC, &draw->rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        ::SetBkMode(draw->hDC, TRANSPARENT);
        ::SetTextColor(draw->hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        char text[64] = "";
        ::SendMessageA(draw->hwndItem, CB_GETLBTEXT, draw->itemID, reinterpret_cast<LPARAM>(text));
        HFONT font = reinterpret_cast<HFONT>(::SendMessageA(dialog, WM_GETFONT, 0, 0));
        // The device context is lent by Windows, so its former font is put back after drawing.
        HGDIOBJ old = ::SelectObject(draw->hDC, font);
        RECT r = draw->rcItem;
        r.left += 2;
        ::DrawTextA(draw->hDC, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        const CInstrument* instrument = assignedInstrument();
        if (instrument && static_cast<int>(draw->itemData) == instrument->GetBankSelectMethod())
        {
            // Measured while the dialog's font is still selected, as the text was drawn in it.
            // With the item at left 0 and a text 60 pixels wide, the "*" starts at 2 + 60 + 2 =
            // 64.
            SIZE size = {};
            ::GetTextExtentPoint32A(draw->hDC, text, static_cast<int>(std::strlen(text)), &size);
            r.left += size.cx + 2;
            // Without a bold font the "*" is drawn in the dialog's own font.
            if (UiBoldFont)
                ::SelectObject(draw->hDC, UiBoldFont);
            ::DrawTextA(draw->hDC, "*", 1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        ::SelectObject(draw->hDC, old);
    }
    if (draw->itemState & ODS_FOCUS)
        ::DrawFocusRect(draw->hDC, &draw->rcItem);
}

INT_PTR CALLBACK patchDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Windows calls this procedure, so no C++ exception may leave it; a message whose handling
    // throws counts as not handled.
    try
    {
        switch (message)
        {
        // FALSE keeps the focus that initDialog gave to the patch list; TRUE would let Windows
        // move it to the first control.
        case WM_INITDIALOG: initDialog(dialog); return FALSE;
        case WM_MEASUREITEM:
        {
            // For an owner-drawn combo this message comes while the controls are being created,
            // before WM_INITDIALOG, so nothing here may depend on initDialog.
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (measure->CtlID != IDC_PATCHCHANGE_METHOD)
                break;
            HDC dc = ::GetDC(dialog);
            HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(dialog, WM_GETFONT, 0, 0)));
            TEXTMETRICA metrics = {};
            ::GetTextMetricsA(dc, &metrics);
            ::SelectObject(dc, old);
            ::ReleaseDC(dialog, dc);
            measure->itemHeight = static_cast<UINT>(metrics.tmHeight);
            return TRUE;
        }
        case WM_DRAWITEM:
            if (wParam == IDC_PATCHCHANGE_METHOD)
            {
                drawMethod(dialog, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
                return TRUE;
            }
            break;
        case WM_COMMAND:
            switch (LOWORD(wParam))
            {
            // Breaks instead of returning, so that CommonDlgHandler still gets the OK once the
            // values are in the table.
            case IDOK: readValues(dialog); break;
            case IDC_PATCHCHANGE_BANK:
                if (HIWORD(wParam) == CBN_SELCHANGE)
                    onBankSelected(dialog);
                else if (HIWORD(wParam) == CBN_EDITCHANGE)
                    onBankEdited(dialog);
                return TRUE;
            case IDC_PATCHCHANGE_PATCH:
                // A double click counts as OK. It is posted, not sent, so the list box finishes
                // handling the click first.
                if (HIWORD(wParam) == LBN_DBLCLK)
                    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                return TRUE;
            case IDC_PATCHCHANGE_INSTRUMENTS: onInstruments(dialog); return TRUE;
            default: break;
            }
            break;
        default: break;
        }
        return CommonDlgHandler(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}

PatchChangeDialogProc patchDialog = DoPatchChangeDialog;

} // namespace

int DoPatchChangeDialog(HWND parent, int trackNumber, CEvent* patch)
{
    // A missing song or event gives a null track too, so the dialog never opens without all three.
    const CTrack* track = CurrentSeq && patch ? LookupTrack(trackNumber, CurrentSeq) : nullptr;
    if (!track)
        return 0;
    dialogPort = track->GetPort();
    // The track's own channel wins; -1 means that it has none.
    dialogChannel = track->GetChan() != -1 ? track->GetChan() : patch->GetMidiChan();
    // The table must be loaded before the dialog runs, since initDialog takes its starting values
    // from it.
    patchFields[BankRow].value = patch->GetBank();
    patchFields[PatchRow].value = patch->GetPatch();
    patchFields[MethodRow].value = patch->GetBankSelectMethod();
    SetHelpContext(HELP_PATCHCHANGE);
    // Any result but 1 leaves the event untouched.
    if (DoFieldDialog(parent, "PatchChange", patchFields, 3, patchDialogProc) != 1)
        return 0;
    patch->SetBank(static_cast<int>(patchFields[BankRow].value));
    patch->SetPatch(static_cast<int>(patchFields[PatchRow].value));
    patch->SetBankSelectMethod(static_cast<int>(patchFields[MethodRow].value));
    return 1;
}

int RunPatchChangeDialog(HWND parent, int trackNumber, CEvent* patch)
{
    return patchDialog(parent, trackNumber, patch);
}

PatchChangeDialogProc SetPatchChangeDialog(PatchChangeDialogProc dialog)
{
    const PatchChangeDialogProc previous = patchDialog;
    patchDialog = dialog ? dialog : DoPatchChangeDialog;
    // Handing back the former dialog lets the caller restore it afterwards.
    return previous;
}

int InsertBankPatchChange()
{
    CSeq* song = CurrentSeq;
    if (!song)
        return 0;
    const int number = CurrentTrackNumber ? CurrentTrackNumber() : 0;
    bool created = false;
    // Must come before the lookup, as the track may first have to be made.
    if (!EnsureTrack(number, true, &created))
        return 0;
    CTrack* track = LookupTrack(number, song);
    if (!track)
        return 0;
    // Read once, before the dialog, so that the event's time and its insert position agree.
    const long now = song->GetNow();
    CEvent patch(CEvent::Patch, -1, 0);
    patch.SetTime(now);
    if (!patchDialog(FrameWindow, number, &patch))
        return 0;
    if (now > 0)
    {
        CStream* stream = track->FindStreamNearTime(now);
        if (!stream || !CInsertEvent::DoAndRecord(stream, stream->IndexForTimeGE(now), patch, nullptr))
        {
            ErrorBoxId(IDS_OUT_OF_MEMORY);
            return 0;
        }
        return 1;
    }
    // At the song's start the track's own bank and patch take the choice.
    CTrack* shadow = nullptr;
    // The edits go to the shadow, and the track takes them on when the action commits.
    CUndoDupeAndSwap* action = CUndoDupeAndSwap::ForTrack(IDS_PATCHCHANGE_UNDO, track, &shadow);
    if (!action)
    {
        ErrorBoxId(IDS_OUT_OF_MEMORY);
        return 0;
    }
    shadow->SetBank(patch.GetBank());
    shadow->SetPatch(patch.GetPatch());
    if (!action->CommitAndRecord())
    {
        // An action that failed to commit still belongs to this function; after a success it must
        // not be touched here.
        delete action;
        ErrorBoxId(IDS_OUT_OF_MEMORY);
        return 0;
    }
    return 1;
}
