/*
 * Runs the page that binds a track's MIDI keys to displayed notes, each with a head, an
 * articulation and a circle. DoPercBindingsDialog takes a snapshot of the track's CPercLayout,
 * points Perc at its local state and opens the page. The handlers then edit the layout directly,
 * and Cancel loads the snapshot back. The list boxes themselves hold the selection, with the key
 * or display pitch as item data, and the handlers read it from there. After a change they call
 * those of refreshLink, refreshPreview and percBindingsUpdateButtons that the change affects.
 */
#include "src32/wnx/views/staff/dialogs/PercBindingsDialog.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/NameList.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/PercLayout.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settingsdlg/SettingsDialogs.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "src32/wnx/shell/ui/ShowPropPage.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/shell/values/ValueKind.h"
#include "src32/wnx/shell/wndbase/ListBoxPairLine.h"
#include "src32/wnx/views/staff/StaffIds.h"
#include "src32/wnx/views/staff/dialogs/PercBindingsIds.h"
#include "src32/wnx/views/staff/dialogs/PercLayoutPreset.h"
#include "src32/wnx/views/staff/dialogs/PercPreview.h"
#include "src32/wnx/views/staff/dialogs/StaffLayoutDialog.h"
#include "src32/wnx/views/staff/engine/StaffPage.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "util/strings/ResourceStrings.h"

namespace {

const UINT_PTR kKeyWatchTimer = 1;
const int kMiddleC = 60;

// Lives in DoPercBindingsDialog for as long as the page is open. head and artic are offsets from
// the first radio button of their group, not control IDs. The circle is not kept here but read
// from its check box when it is needed.
struct PercDialogState
{
    CTrack* track = nullptr;
    CPercLayout* layout = nullptr;
    HWND dialog = nullptr;
    HWND preview = nullptr;
    int head = 0;
    int artic = 0;
    // The line between the two lists' selected items.
    std::unique_ptr<CListBoxPairLine> link;
    // What the preview draws; its selected key follows the MIDI list.
    PercPreviewContent content;
};
// Set before the page opens and cleared after it closes; the dialog procedure is a plain callback
// and reaches the state through this pointer.
PercDialogState* Perc = nullptr;

enum
{
    kPreviewId = 101,
    kColorValues = 4, // colour element "Values"
};

HINSTANCE percBindingsModule()
{
    return ::GetModuleHandleA(nullptr);
}

bool isNatural(int key)
{
    // The remainder is the pitch class with C as 0: key 65 gives 5, an F, while 66 gives 6 and is
    // not a natural.
    const int pc = key % 12;
    return pc == 0 || pc == 2 || pc == 4 || pc == 5 || pc == 7 || pc == 9 || pc == 11;
}

// The diatonic step of a natural key, C = 0 in octave 0.
int naturalStep(int key)
{
    // An octave has seven steps, so key 64 is 5 * 7 + 2 = 37. A black key takes the step of the
    // natural below it: 61 gives 35, like 60.
    static const int steps[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
    return key / 12 * 7 + steps[key % 12];
}

std::string noteName(int key)
{
    char name[16] = "";
    NoteName(key, 0, name, 0);
    return name;
}

// Gives the key or display pitch stored with the selected item, or -1 when nothing is selected.
// Callers test for a negative result, which works because the stored pitches start at 0.
int selectedData(HWND dialog, int list)
{
    const LRESULT at = ::SendDlgItemMessageA(dialog, list, LB_GETCURSEL, 0, 0);
    return at == LB_ERR ? -1 : static_cast<int>(::SendDlgItemMessageA(dialog, list, LB_GETITEMDATA, at, 0));
}

// Needed for the display list, where index and pitch differ: pitch 60 sits at index 4. A pitch
// that is not listed, such as 61, gives -1.
int findItemData(HWND dialog, int list, int value)
{
    const int count = static_cast<int>(::SendDlgItemMessageA(dialog, list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (static_cast<int>(::SendDlgItemMessageA(dialog, list, LB_GETITEMDATA, i, 0)) == value)
            return i;
    return -1;
}

// "*" for a bound key, its note name and the instrument's name of the key,
// at most 31 characters.
std::string keyItem(int key)
{
    std::string item = std::string(Perc->layout->IsMappedRealPitch(key) ? "*\t" : " \t") + noteName(key);
    // Empty when the instrument names no keys of its own; the item then ends after the note name.
    // The tabs split the columns at the stops set in WM_INITDIALOG.
    const std::vector<std::string>& names = Perc->content.keyNames;
    if (key >= 0 && key < static_cast<int>(names.size()) && !names[static_cast<size_t>(key)].empty())
        item += "\t" + names[static_cast<size_t>(key)];
    return item.substr(0, 31);
}

// The names the track's instrument gives its keys (its drum names), or
// none when it names no keys of its own.
std::vector<std::string> instrumentKeyNames(const CTrack* track)
{
    std::vector<std::string> names;
    if (!track)
        return names;
    // A track with a negative channel has its instrument looked up on channel 0.
    const int channel = track->GetChan() >= 0 ? track->GetChan() : 0;
    CInstrument* instrument = CTheInstrMap::Get(track->GetPort(), channel);
    const CNameList* list = instrument ? instrument->GetNoteNameList(track->GetBank(), track->GetPatch()) : nullptr;
    if (!list || list->IsDiatonicNoteNames())
        return names;
    // Sized for all 128 keys, so a key without a name keeps an empty string, which keyItem leaves
    // out.
    names.resize(128);
    for (int key = 0; key < 128; ++key)
        if (const char* name = list->Get(key))
            names[static_cast<size_t>(key)] = name;
    return names;
}

void refreshPreview()
{
    if (!Perc || !Perc->dialog)
        return;
    // The preview draws from the shared content, so the key is brought up to date before the
    // repaint is asked for. It becomes -1 when no key is selected.
    Perc->content.selectedKey = selectedData(Perc->dialog, IDC_PERC_MIDI_NOTES);
    if (Perc->preview)
        ::InvalidateRect(Perc->preview, nullptr, TRUE);
}

void refreshLink(HWND dialog)
{
    if (Perc && Perc->link)
    {
        // Only the strip between the lists is invalidated; WM_PAINT then draws the line again for
        // the selections of that moment.
        RECT gap = Perc->link->Gap();
        ::InvalidateRect(dialog, &gap, TRUE);
    }
}

std::string displayItem(int display)
{
    return std::string(Perc->layout->IsMappedDisplayPitch(display) ? "*\t" : " \t") + noteName(display);
}

// A list box cannot change an item's text in place, so the item is deleted and inserted again at
// the same index, which leaves the other indexes as they were. A selection on that item is lost,
// and the caller has to set it again.
void setItem(HWND dialog, int list, int index, const std::string& text, int data)
{
    ::SendDlgItemMessageA(dialog, list, LB_DELETESTRING, index, 0);
    ::SendDlgItemMessageA(dialog, list, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text.c_str()));
    ::SendDlgItemMessageA(dialog, list, LB_SETITEMDATA, index, data);
}

// LB_SETCURSEL sends no LBN_SELCHANGE, so the fill functions supply one. It is posted rather than
// sent, so it is handled only after the current message, when the other lists have been filled as
// well.
void postSelectionChange(HWND dialog, int list)
{
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, list)));
}

void fillMidiNotes(HWND dialog)
{
    // Redrawing is off while the items are replaced, so the list is painted once at the end and
    // not for each of the 128 keys.
    HWND list = ::GetDlgItem(dialog, IDC_PERC_MIDI_NOTES);
    ::SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // Items are added in key order, so an item's index equals its key. refreshItems and the
    // double-click handlers pass a key straight to LB_SETCURSEL, and a sorted list would break
    // them.
    for (int key = 0; key < 128; ++key)
    {
        const LRESULT at = ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(keyItem(key).c_str()));
        ::SendMessageA(list, LB_SETITEMDATA, at, key);
    }
    ::SendMessageA(list, LB_SETCURSEL, 36, 0);
    ::SendMessageA(list, LB_SETTOPINDEX, 35, 0);
    ::SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list, nullptr, TRUE);
    postSelectionChange(dialog, IDC_PERC_MIDI_NOTES);
}

void fillDisplayNotes(HWND dialog)
{
    HWND list = ::GetDlgItem(dialog, IDC_PERC_DISPLAY_NOTES);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // An item's index equals the argument of PercDisplayNoteAt, which refreshItems uses to get
    // from item to pitch. The starting selection, index 7, is pitch 65, and the top item, index 5,
    // is pitch 62.
    for (int i = 0; i < PercDisplayNoteCount(); ++i)
    {
        const int display = PercDisplayNoteAt(i);
        const LRESULT at = ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(displayItem(display).c_str()));
        ::SendMessageA(list, LB_SETITEMDATA, at, display);
    }
    ::SendMessageA(list, LB_SETCURSEL, 7, 0);
    ::SendMessageA(list, LB_SETTOPINDEX, 5, 0);
    postSelectionChange(dialog, IDC_PERC_DISPLAY_NOTES);
}

void fillDefault(HWND dialog)
{
    // The single item shows the default display pitch, while its star tells whether the default
    // real pitch has a binding of its own.
    const int display = Perc->layout->GetDefaultDisplayPitch(nullptr, nullptr, nullptr);
    const bool bound = Perc->layout->IsMappedRealPitch(Perc->layout->GetDefaultRealPitch());
    const std::string text = std::string(bound ? "*\t" : " \t") + noteName(display);
    ::SendDlgItemMessageA(dialog, IDC_PERC_DEFAULT, LB_RESETCONTENT, 0, 0);
    ::SendDlgItemMessageA(dialog, IDC_PERC_DEFAULT, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    ::SendDlgItemMessageA(dialog, IDC_PERC_DEFAULT, LB_SETITEMDATA, 0, display);
}

void showRecommendation(HWND dialog, int display)
{
    // Counts diatonic steps up from middle C, so the 18 strings from IDS_PERC_RECOMMENDED_FIRST on
    // cover pitches 60 to 89: 65 gives 3 and 89 gives 17. Pitch 91 gives 18 and the pitches below
    // 60 give negative steps, so these blank the field, as does a display of -1.
    const int d = display < 0 ? -1 : naturalStep(display) - naturalStep(kMiddleC);
    ::SetDlgItemTextA(dialog, IDC_PERC_RECOMMENDED,
                      d >= 0 && d <= 17 ? LoadStringPtr(percBindingsModule(), IDS_PERC_RECOMMENDED_FIRST + d) : "");
}

// Sets the state along with the buttons, so that a later Bind uses the head that is shown.
// Checking a button this way sends no BN_CLICKED, so applyHeadOptions does not run and the layout
// is not written.
void showHead(HWND dialog, int head, int artic, int circled)
{
    Perc->head = head;
    Perc->artic = artic;
    ::CheckRadioButton(dialog, IDC_PERC_HEAD_FIRST, IDC_PERC_HEAD_LAST, IDC_PERC_HEAD_FIRST + head);
    ::CheckRadioButton(dialog, IDC_PERC_ARTIC_FIRST, IDC_PERC_ARTIC_LAST, IDC_PERC_ARTIC_FIRST + artic);
    ::CheckDlgButton(dialog, IDC_PERC_CIRCLED, circled ? BST_CHECKED : BST_UNCHECKED);
}

// The result depends on both selections and on the layout, so this has to be called after any of
// them changes.
void percBindingsUpdateButtons(HWND dialog)
{
    const int key = selectedData(dialog, IDC_PERC_MIDI_NOTES);
    const int display = selectedData(dialog, IDC_PERC_DISPLAY_NOTES);
    ::EnableWindow(::GetDlgItem(dialog, IDC_PERC_BIND), key >= 0 && display >= 0);
    ::EnableWindow(::GetDlgItem(dialog, IDC_PERC_UNBIND), key >= 0 && Perc->layout->IsMappedRealPitch(key));
    ::EnableWindow(::GetDlgItem(dialog, IDC_PERC_ZAP_ALL), Perc->layout->GetCount() > 0);
}

void keySelected(HWND dialog)
{
    const int key = selectedData(dialog, IDC_PERC_MIDI_NOTES);
    if (key < 0)
        return;
    int head = 0, artic = 0, circled = 0;
    // Head, articulation and circle are shown for an unbound key as well as for a bound one.
    const int display = Perc->layout->GetDisplayPitch(key, &head, &artic, &circled);
    // A bound key highlights its display note, an unbound one the default item, so at most one of
    // the two lists is left with a highlight. An empty display selection is how applyHeadOptions
    // later knows that the default is being edited.
    if (Perc->layout->IsMappedRealPitch(key))
    {
        ::SendDlgItemMessageA(dialog, IDC_PERC_DEFAULT, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        ::SendDlgItemMessageA(dialog, IDC_PERC_DISPLAY_NOTES, LB_SETCURSEL,
                              findItemData(dialog, IDC_PERC_DISPLAY_NOTES, display), 0);
        showRecommendation(dialog, display);
    }
    else
    {
        ::SendDlgItemMessageA(dialog, IDC_PERC_DEFAULT, LB_SETCURSEL, 0, 0);
        ::SendDlgItemMessageA(dialog, IDC_PERC_DISPLAY_NOTES, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        showRecommendation(dialog, -1);
    }
    // The selections set above send no LBN_SELCHANGE, so the display list's handler does not run,
    // and the line and the buttons are brought up to date here.
    showHead(dialog, head, artic, circled);
    refreshLink(dialog);
    refreshPreview();
    percBindingsUpdateButtons(dialog);
}

// Rewrites the key's item and the display items whose mark may have
// changed.
void refreshItems(HWND dialog, int oldDisplayIndex)
{
    // Both selections are read before the first setItem, which drops the selection of the item it
    // rewrites.
    const int key = selectedData(dialog, IDC_PERC_MIDI_NOTES);
    const int displayIndex =
        static_cast<int>(::SendDlgItemMessageA(dialog, IDC_PERC_DISPLAY_NOTES, LB_GETCURSEL, 0, 0));
    if (key < 0 || displayIndex < 0)
        return;
    setItem(dialog, IDC_PERC_MIDI_NOTES, key, keyItem(key), key);
    // The note the key was bound to before may have lost its last key, so its star is worked out
    // again.
    if (oldDisplayIndex >= 0)
    {
        const int old = static_cast<int>(::SendDlgItemMessageA(dialog, IDC_PERC_DISPLAY_NOTES, LB_GETITEMDATA,
                                                               oldDisplayIndex, 0));
        setItem(dialog, IDC_PERC_DISPLAY_NOTES, oldDisplayIndex, displayItem(old), old);
    }
    const int display = PercDisplayNoteAt(displayIndex);
    setItem(dialog, IDC_PERC_DISPLAY_NOTES, displayIndex, displayItem(display), display);
    ::SendDlgItemMessageA(dialog, IDC_PERC_MIDI_NOTES, LB_SETCURSEL, key, 0);
    // After an unbind the display note may have no key left; the highlight then moves to the
    // default item, as keySelected does for an unbound key.
    if (Perc->layout->IsMappedDisplayPitch(display))
        ::SendDlgItemMessageA(dialog, IDC_PERC_DISPLAY_NOTES, LB_SETCURSEL, displayIndex, 0);
    else
    {
        ::SendDlgItemMessageA(dialog, IDC_PERC_DISPLAY_NOTES, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        ::SendDlgItemMessageA(dialog, IDC_PERC_DEFAULT, LB_SETCURSEL, 0, 0);
    }
    refreshLink(dialog);
    refreshPreview();
    percBindingsUpdateButtons(dialog);
}

void bind(HWND dialog)
{
    const int key = selectedData(dialog, IDC_PERC_MIDI_NOTES);
    const int display = selectedData(dialog, IDC_PERC_DISPLAY_NOTES);
    if (key < 0 || display < 0)
    {
        ::MessageBeep(0);
        return;
    }
    // Looked up before SetMapping replaces the binding. Moving key 38 from pitch 72 to 74 means
    // rewriting both items, and the layout no longer tells about 72 afterwards. A key that was
    // unbound has no old item, hence -1.
    const int oldIndex = Perc->layout->IsMappedRealPitch(key)
                             ? findItemData(dialog, IDC_PERC_DISPLAY_NOTES,
                                            Perc->layout->GetDisplayPitch(key, nullptr, nullptr, nullptr))
                             : -1;
    const int circled = ::IsDlgButtonChecked(dialog, IDC_PERC_CIRCLED) == BST_CHECKED;
    if (!Perc->layout->SetMapping(key, display, Perc->head, Perc->artic, circled))
    {
        ::MessageBeep(0);
        return;
    }
    refreshItems(dialog, oldIndex);
}

void unbind(HWND dialog)
{
    const int key = selectedData(dialog, IDC_PERC_MIDI_NOTES);
    if (key < 0 || !Perc->layout->IsMappedRealPitch(key))
    {
        ::MessageBeep(0);
        return;
    }
    // Has to be found while the binding still exists.
    const int oldIndex = findItemData(dialog, IDC_PERC_DISPLAY_NOTES,
                                      Perc->layout->GetDisplayPitch(key, nullptr, nullptr, nullptr));
    Perc->layout->DeleteMapping(key);
    // refreshItems rewrites the display item that is selected, so the old note is selected first
    // to have its star worked out again. The -1 passed next says that there is no second item.
    if (oldIndex >= 0)
        ::SendDlgItemMessageA(dialog, IDC_PERC_DISPLAY_NOTES, LB_SETCURSEL, oldIndex, 0);
    refreshItems(dialog, -1);
}

// Writes to the layout at once when the selection shows the default or an existing binding. A key
// and a display note that are not bound to each other leave the layout alone, and the chosen
// options wait for Bind.
void applyHeadOptions(HWND dialog)
{
    const int circled = ::IsDlgButtonChecked(dialog, IDC_PERC_CIRCLED) == BST_CHECKED;
    const int key = selectedData(dialog, IDC_PERC_MIDI_NOTES);
    const int display = selectedData(dialog, IDC_PERC_DISPLAY_NOTES);
    if (display < 0)
    {
        // Only the head options of the default change; its real and display pitches are passed
        // back as they are.
        const int defaultDisplay = Perc->layout->GetDefaultDisplayPitch(nullptr, nullptr, nullptr);
        Perc->layout->SetDefaultMapping(Perc->layout->GetDefaultRealPitch(), defaultDisplay, Perc->head, Perc->artic,
                                        circled);
    }
    else if (key >= 0 && Perc->layout->IsMappedRealPitch(key) &&
             Perc->layout->GetDisplayPitch(key, nullptr, nullptr, nullptr) == display)
    {
        if (!Perc->layout->SetMapping(key, display, Perc->head, Perc->artic, circled))
            ::MessageBeep(0);
    }
    refreshPreview();
}

// Runs when one of the three lists gains the focus. Setting a timer under an ID already in use
// replaces it, so one 200 ms timer serves them all.
void startKeyWatch(HWND dialog)
{
    percBindingsUpdateButtons(dialog);
    CTransport::GetLastMidiKeyPressed(nullptr);
    ::SetTimer(dialog, kKeyWatchTimer, 200, nullptr);
}

void keyWatchTick(HWND dialog)
{
    // A key that is played goes to the list with the focus. The default list starts the timer too,
    // but no key is picked for it.
    HWND focus = ::GetFocus();
    const int list = focus == ::GetDlgItem(dialog, IDC_PERC_MIDI_NOTES)      ? IDC_PERC_MIDI_NOTES
                     : focus == ::GetDlgItem(dialog, IDC_PERC_DISPLAY_NOTES) ? IDC_PERC_DISPLAY_NOTES
                                                                             : 0;
    int key = -1;
    if (!list || !CTransport::GetLastMidiKeyPressed(&key) || key < 0)
        return;
    // Searching by item data serves both lists. The display list holds only the naturals from 53
    // to 91, so playing 61 there changes nothing. The LBN_SELCHANGE has to be sent by hand below,
    // since LB_SETCURSEL does not cause one.
    const int index = findItemData(dialog, list, key);
    if (index < 0)
        return;
    ::SendDlgItemMessageA(dialog, list, LB_SETCURSEL, index, 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, list)));
}

void percBindingsCommand(HWND dialog, int id, int notification)
{
    switch (id)
    {
    case IDC_PERC_MIDI_NOTES:
        if (notification == LBN_SELCHANGE)
            keySelected(dialog);
        else if (notification == LBN_SETFOCUS)
            startKeyWatch(dialog);
        else if (notification == LBN_KILLFOCUS)
            ::KillTimer(dialog, kKeyWatchTimer);
        break;
    case IDC_PERC_DEFAULT:
        // Jumps to the key of the default mapping, using the key as the list index. keySelected
        // does not run, so the default item stays highlighted.
        if (notification == LBN_DBLCLK)
        {
            ::SendDlgItemMessageA(dialog, IDC_PERC_MIDI_NOTES, LB_SETCURSEL, Perc->layout->GetDefaultRealPitch(), 0);
            refreshPreview();
            percBindingsUpdateButtons(dialog);
        }
        else if (notification == LBN_SETFOCUS)
        {
            // Taking the focus makes the default the thing being edited: its own head options are
            // shown and the display selection is cleared, so the next click on a head changes the
            // default mapping.
            int head = 0, artic = 0, circled = 0;
            Perc->layout->GetDefaultDisplayPitch(&head, &artic, &circled);
            ::SendDlgItemMessageA(dialog, IDC_PERC_DEFAULT, LB_SETCURSEL, 0, 0);
            ::SendDlgItemMessageA(dialog, IDC_PERC_DISPLAY_NOTES, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            showRecommendation(dialog, -1);
            showHead(dialog, head, artic, circled);
            refreshLink(dialog);
            startKeyWatch(dialog);
        }
        else if (notification == LBN_KILLFOCUS)
            ::KillTimer(dialog, kKeyWatchTimer);
        break;
    case IDC_PERC_DISPLAY_NOTES:
        if (notification == LBN_SELCHANGE)
        {
            // The key stays selected, so picking a key and then a display note makes the pair that
            // Bind joins.
            showRecommendation(dialog, selectedData(dialog, IDC_PERC_DISPLAY_NOTES));
            refreshLink(dialog);
            percBindingsUpdateButtons(dialog);
        }
        else if (notification == LBN_DBLCLK)
        {
            const int display = selectedData(dialog, IDC_PERC_DISPLAY_NOTES);
            if (display >= 0 && Perc->layout->IsMappedDisplayPitch(display))
            {
                int head = 0, artic = 0, circled = 0;
                // Goes the other way, from a display note to a key bound to it, and shows the head
                // options of that binding. A note without a key clears the key selection instead.
                const int key = Perc->layout->GetRealPitch(display, 0, &head, &artic, &circled);
                ::SendDlgItemMessageA(dialog, IDC_PERC_MIDI_NOTES, LB_SETCURSEL, key, 0);
                showHead(dialog, head, artic, circled);
            }
            else
                ::SendDlgItemMessageA(dialog, IDC_PERC_MIDI_NOTES, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            refreshLink(dialog);
            refreshPreview();
            percBindingsUpdateButtons(dialog);
        }
        else if (notification == LBN_SETFOCUS)
        {
            ::SendDlgItemMessageA(dialog, IDC_PERC_DEFAULT, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            startKeyWatch(dialog);
        }
        else if (notification == LBN_KILLFOCUS)
            ::KillTimer(dialog, kKeyWatchTimer);
        break;
    case IDC_PERC_BIND:
        // Afterwards the focus returns to the key list, ready for the next key to be picked or
        // played. Its LBN_SETFOCUS starts the timer again, which the list that lost the focus had
        // stopped.
        bind(dialog);
        ::SetFocus(::GetDlgItem(dialog, IDC_PERC_MIDI_NOTES));
        break;
    case IDC_PERC_UNBIND:
        unbind(dialog);
        ::SetFocus(::GetDlgItem(dialog, IDC_PERC_MIDI_NOTES));
        break;
    case IDC_PERC_ZAP_ALL:
        if (AskOkCancel(dialog, LoadStringPtr(percBindingsModule(), IDS_PERC_ZAP_ALL), MB_ICONQUESTION, HELP_STAFF_VIEW) == 1)
        {
            // Refilling both lists works out the stars again and resets the selections to the
            // starting ones. The selection changes they post are handled after this command has
            // ended.
            Perc->layout->DeleteAllMappings();
            fillMidiNotes(dialog);
            fillDisplayNotes(dialog);
            refreshPreview();
            percBindingsUpdateButtons(dialog);
        }
        ::SetFocus(::GetDlgItem(dialog, IDC_PERC_MIDI_NOTES));
        break;
    case IDC_PERC_DEFAULT_NOTE: {
        int key = selectedData(dialog, IDC_PERC_MIDI_NOTES);
        int display = selectedData(dialog, IDC_PERC_DISPLAY_NOTES);
        // A missing selection keeps that half of the present default, so the key or the display
        // note can be changed alone.
        if (key < 0)
            key = Perc->layout->GetDefaultRealPitch();
        if (display < 0)
            display = Perc->layout->GetDefaultDisplayPitch(nullptr, nullptr, nullptr);
        const int circled = ::IsDlgButtonChecked(dialog, IDC_PERC_CIRCLED) == BST_CHECKED;
        Perc->layout->SetDefaultMapping(key, display, Perc->head, Perc->artic, circled);
        fillDefault(dialog);
        // fillDefault rebuilds the item and so loses its highlight, which is put back when no
        // display note holds one.
        if (selectedData(dialog, IDC_PERC_DISPLAY_NOTES) < 0)
            ::SendDlgItemMessageA(dialog, IDC_PERC_DEFAULT, LB_SETCURSEL, 0, 0);
        refreshPreview();
        ::SetFocus(::GetDlgItem(dialog, IDC_PERC_MIDI_NOTES));
        break;
    }
    default:
        // Relies on the head IDs and the articulation IDs each running without a gap, because the
        // offset from the first ID is the value passed to the layout.
        if ((id >= IDC_PERC_HEAD_FIRST && id <= IDC_PERC_HEAD_LAST) ||
            (id >= IDC_PERC_ARTIC_FIRST && id <= IDC_PERC_ARTIC_LAST) || id == IDC_PERC_CIRCLED)
        {
            // A quick second click can arrive as BN_DOUBLECLICKED and has to count like the first.
            if (notification == BN_CLICKED || notification == BN_DOUBLECLICKED)
            {
                if (id >= IDC_PERC_HEAD_FIRST && id <= IDC_PERC_HEAD_LAST)
                    Perc->head = id - IDC_PERC_HEAD_FIRST;
                else if (id >= IDC_PERC_ARTIC_FIRST && id <= IDC_PERC_ARTIC_LAST)
                    Perc->artic = id - IDC_PERC_ARTIC_FIRST;
                applyHeadOptions(dialog);
            }
        }
        break;
    }
}

// The line between the lists and the preview over the frame control.
void startLinkAndPreview(HWND dialog)
{
    Perc->link.reset(new CListBoxPairLine(PS_SOLID, 2, ::GetSysColor(COLOR_BTNTEXT), ::GetSysColor(COLOR_BTNFACE)));
    Perc->link->Attach(dialog, ::GetDlgItem(dialog, IDC_PERC_MIDI_NOTES), ::GetDlgItem(dialog, IDC_PERC_DISPLAY_NOTES));
    for (int i = 0; i < PercDisplayNoteCount(); ++i)
        Perc->content.displayNotes.push_back(PercDisplayNoteAt(i));
    Perc->content.selectedKey = selectedData(dialog, IDC_PERC_MIDI_NOTES);
    // Handed over before the window is created, so that the preview has its content from the
    // start. The pointer leads into Perc and is withdrawn again in WM_DESTROY.
    SetPercPreviewContent(&Perc->content);
    RECT frame = {};
    if (HWND place = ::GetDlgItem(dialog, IDC_PERC_PREVIEW_FRAME))
    {
        ::GetWindowRect(place, &frame);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&frame), 2);
    }
    // Lies 2 pixels inside the frame on every side, so a frame 100 wide leaves 96. Without the
    // frame control the rectangle stays empty, and max turns the -4 into a size of 0.
    Perc->preview = ::CreateWindowExA(0, "SV.5", "", WS_CHILD | WS_VISIBLE, frame.left + 2, frame.top + 2,
                                      std::max(0, static_cast<int>(frame.right - frame.left) - 4),
                                      std::max(0, static_cast<int>(frame.bottom - frame.top) - 4), dialog,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPreviewId)), percBindingsModule(), nullptr);
}

INT_PTR CALLBACK percBindingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // An exception must not unwind out of a window procedure into Windows, so anything thrown ends
    // as a result of 0.
    try
    {
        switch (message)
        {
        case WM_INITDIALOG: {
            CommonDlgHandler(dialog, message, wParam, lParam);
            // refreshPreview and the preset callback do nothing until this handle is set.
            if (Perc)
                Perc->dialog = dialog;
            const int stops[] = {6, 26};
            for (int list : {IDC_PERC_MIDI_NOTES, IDC_PERC_DEFAULT, IDC_PERC_DISPLAY_NOTES})
                ::SendDlgItemMessageA(dialog, list, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops));
            fillMidiNotes(dialog);
            fillDefault(dialog);
            fillDisplayNotes(dialog);
            ::SendDlgItemMessageA(dialog, IDC_PERC_DEFAULT, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            // Comes after the lists are filled, since it reads the selected key for the preview's
            // content.
            if (Perc)
                startLinkAndPreview(dialog);
            ::SetFocus(::GetDlgItem(dialog, IDC_PERC_MIDI_NOTES));
            // FALSE keeps the focus where SetFocus put it; TRUE would let Windows move it to the
            // default control.
            return FALSE;
        }
        case WM_PAINT:
            if (Perc && Perc->link)
            {
                PAINTSTRUCT ps;
                HDC dc = ::BeginPaint(dialog, &ps);
                Perc->link->DrawLink(dc, ::GetDlgItem(dialog, IDC_PERC_MIDI_NOTES),
                                     ::GetDlgItem(dialog, IDC_PERC_DISPLAY_NOTES));
                ::EndPaint(dialog, &ps);
                // The message ends here, because BeginPaint has already validated the window and
                // nothing is left for another handler to paint.
                return TRUE;
            }
            break;
        case WM_COMMAND:
            if (Perc)
                percBindingsCommand(dialog, LOWORD(wParam), HIWORD(wParam));
            break;
        case WM_TIMER:
            if (wParam == kKeyWatchTimer && Perc)
            {
                keyWatchTick(dialog);
                return TRUE;
            }
            break;
        case WM_DESTROY:
            ::KillTimer(dialog, kKeyWatchTimer);
            if (Perc)
            {
                // The preview is cut off from the content and the line freed while the state still
                // exists, since both end with DoPercBindingsDialog. CommonDlgHandler still gets
                // the message afterwards.
                SetPercPreviewContent(nullptr);
                Perc->link.reset();
                Perc->preview = nullptr;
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

} // namespace

int PercDisplayNoteCount()
{
    // The naturals from 53 to 91 come to 23. The bounds must match those in PercDisplayNoteAt, or
    // the lists built from both would miss notes or get -1.
    int count = 0;
    for (int key = 53; key <= 91; ++key)
        count += isNatural(key) ? 1 : 0;
    return count;
}

int PercDisplayNoteAt(int index)
{
    // The index is counted down only on naturals, because && skips the decrement for other keys.
    // Index 2 passes 53 and 55 and stops at 57. A negative index, or one of 23 or more, runs
    // through to -1.
    for (int key = 53; key <= 91; ++key)
        if (isNatural(key) && index-- == 0)
            return key;
    return -1;
}

void DoPercBindingsDialog(HWND parent, int trackNumber)
{
    CTrack* track = LookupTrack(trackNumber, CurrentSeq);
    CPercLayout* layout = track ? track->GetPercLayout() : nullptr;
    if (!layout)
    {
        ::MessageBeep(0);
        return;
    }
    // The bindings as they were, for Cancel.
    std::vector<unsigned char> saved(static_cast<size_t>(layout->FlatLength()));
    // Taken before the page can touch the layout. Cancel also undoes a loaded preset this way, as
    // the preset works on the same layout.
    layout->SaveToFlat(saved.data());
    // The echo follows the edited track while the page is open; the current track is noted here so
    // that it can be put back at the end.
    CTrack* echoed = LookupTrack(GetCurrentTrackNumber(), CurrentSeq);
    SetMidiEchoTrack(track);
    char caption[128];
    std::snprintf(caption, sizeof caption, LoadStringPtr(percBindingsModule(), IDS_VIEW_TITLE_TRACK),
                  LoadStringPtr(percBindingsModule(), IDS_PERC_CAPTION), trackNumber + 1);
    const unsigned long oldHelp = SetHelpContext(HELP_STAFF_VIEW);
    PercDialogState state;
    state.track = track;
    state.layout = layout;
    state.content.layout = layout;
    state.content.keyNames = instrumentKeyNames(track);
    state.content.defaultText = LoadStringPtr(percBindingsModule(), IDS_PERC_DEFAULT);
    state.content.selectedColour = GetElementColor(kColorValues);
    state.content.clef = ClefPercussionFiveLine;
    // Opened from a staff view's layout dialog: its fonts, and the clef of
    // the track's staff there.
    if (CStaffView* view = StaffDialogView())
    {
        const StaffLayoutView& shown = view->Layout();
        // Fonts and metrics are borrowed by pointer, so the view has to outlast the page.
        state.content.fonts = &view->Fonts();
        state.content.metrics = &shown.metrics;
        // The clef is that of the first staff of the entry for this track; without such an entry
        // the five-line clef set above stays.
        for (int e = 0; e < shown.page.trackCount; ++e)
            if (shown.page.tracks[e].track == trackNumber)
                state.content.clef = shown.page.staves[shown.page.tracks[e].firstStaff].clef;
    }
    else if (track->GetStaveConfig().GetClef() == ClefPercussionOneLine)
        state.content.clef = ClefPercussionOneLine;
    Perc = &state;
    DialogField fields[] = {
        {IDC_PERC_MIDI_NOTES, Custom, 0, 0, 0},
        {IDC_PERC_DISPLAY_NOTES, Custom, 0, 0, 0},
    };
    // A loaded preset replaces the bindings: the page shows them afresh.
    CPercLayoutPreset presets(layout, [] {
        // The callback captures nothing and finds the page through Perc. Before WM_INITDIALOG
        // there is no dialog whose lists could be filled.
        if (Perc && Perc->dialog)
        {
            fillMidiNotes(Perc->dialog);
            fillDefault(Perc->dialog);
            fillDisplayNotes(Perc->dialog);
        }
    });
    const int ok = ShowPropPage(&presets, caption, "PercBindings", fields, 2, percBindingsProc, parent);
    // state ends with this function, so the pointer to it must not remain.
    Perc = nullptr;
    SetHelpContext(oldHelp);
    // The edits are already in the layout, so OK only counts the change, even when nothing
    // differs, while Cancel puts the snapshot back.
    if (ok)
        CountSongChange();
    else
        layout->LoadFromFlat(saved.data(), static_cast<long>(saved.size()));
    SetMidiEchoTrack(echoed);
}
