// The chord dialog ("ChordParams"): a chord's time, name and guitar grid,
// with the grid editor window ("SV.4"), Play, and the library's groups and
// names with Save, Delete and Import. One runs at a time (it is modal), so
// its state is the module's.
#include "src32/wnx/views/eventlist/ChordDialog.h"

#include <commdlg.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/PctDone.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "src32/wnx/shell/ui/PromptBox.h"
#include "src32/wnx/shell/values/ValueKind.h"
#include "src32/wnx/views/staff/StaffIds.h"
#include "src32/wnx/views/staff/chords/ChordDialogIds.h"
#include "src32/wnx/views/staff/chords/ChordDialogWindow.h"
#include "src32/wnx/views/staff/chords/ChordGrid.h"
#include "src32/wnx/views/staff/chords/ChordLibrary.h"
#include "src32/wnx/views/staff/render/StaffMarks.h"
#include "util/strings/ResourceStrings.h"

namespace {

// The longest name without its terminator; the edit limit, the text buffers and the cuts of list
// texts all rely on it.
const int kNameChars = 31;
const int kGroupChars = 63;
const int kOutOfMemory = 1;
// Posted to the dialog to complete a one-letter name from the name list;
// wParam 1 takes the item's text, 0 only scrolls the list to it.
const UINT kCompleteName = WM_USER + 100;

// The working state of one run of the dialog. It lives on DoChordDialog's stack and is reached
// through State, so nothing in it may be used once that function returns.
struct ChordDialogState
{
    // A working copy: the caller's chord is changed only when the dialog ends with OK.
    CEvent chord;
    CTrack* track = nullptr;
    int finger = 1;
    // Pixel measures of the grid, shared by painting and hit testing so that both agree;
    // initDialog replaces them once the editor's size is known.
    int stringSpacing = 8, fretSpacing = 11, centreX = 28, bottomY = 70;
    HFONT font = nullptr;
    HWND editor = nullptr;
    // The chords of the chosen group, owned by the library. Null when no listed group is chosen,
    // including while a group name is being typed.
    CStream* group = nullptr;
    // The field that last had the focus. It decides whether Save and Delete act on a group or a
    // chord, and where refocus returns.
    int lastField = IDC_CHORD_NAME;
    // Set while the module itself changes the boxes, so that edit notifications caused by those
    // changes are not taken for typing.
    bool busy = false;
    // The strings the mouse sounds, the one it played last (-1 none), and
    // whether the sounding strings are drawn highlighted; while Play
    // strums, strumming holds its flags.
    ChordStringSounder strings;
    int lastPlayed = -1;
    bool highlighting = false;
    const bool* strumming = nullptr;
    // The name box's list was dropped down: its text is completed once
    // the button is up.
    bool droppedDown = false;
};

// Null while no dialog runs; both window procedures test it, since messages may reach them before
// or after that time.
ChordDialogState* State = nullptr;
std::string GroupName; // kept from one dialog to the next

HINSTANCE module()
{
    return ::GetModuleHandleA(nullptr);
}

// In the order of the finger radio buttons: the button's id less IDC_CHORD_FINGER_FIRST is the
// index here.
const int kFingers[] = {1, 2, 3, 4, ChordFingerThumb, ChordFingerOpen, ChordFingerMuted};

// Reads a list item's text, or gives an empty string when the item does not exist or its text
// would not fit. CB_GETLBTEXTLEN leaves out the terminator, so at most 127 characters pass the
// test.
std::string itemText(HWND box, int index)
{
    char text[128] = "";
    if (::SendMessageA(box, CB_GETLBTEXTLEN, index, 0) < static_cast<LRESULT>(sizeof text))
        ::SendMessageA(box, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

// Rebuilds the group list from the library and looks up State->group afresh by GroupName, ignoring
// case. It must run after each change to the library's tracks, as the old stream pointer may then
// be dead.
void fillGroups(HWND dialog)
{
    CSeq* library = GetChordLibrary();
    HWND box = ::GetDlgItem(dialog, IDC_CHORD_GROUP);
    if (GroupName.empty())
        GroupName = LoadStringPtr(module(), IDS_CHORD_DEFAULT_GROUP);
    ::SendMessageA(box, CB_RESETCONTENT, 0, 0);
    State->group = nullptr;
    bool selected = false;
    const CIntToTrackPtrDict* tracks = library->GetTracks();
    for (int i = 0; i < tracks->GetCount(); ++i)
    {
        CTrack* track = tracks->GetAt(i);
        const char* name = track->GetName() ? track->GetName() : "";
        // Each item carries its track's position as item data, because the list's order need not
        // be the library's.
        const LRESULT at = ::SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        ::SendMessageA(box, CB_SETITEMDATA, at, i);
        if (::lstrcmpiA(name, GroupName.c_str()) == 0)
        {
            ::SendMessageA(box, CB_SETCURSEL, at, 0);
            selected = true;
            State->group = ChordGroupStream(track);
        }
    }
    // A remembered name that matches no group is forgotten, which leaves the box empty and
    // State->group null.
    if (!selected)
        GroupName.clear();
    ::SetWindowTextA(box, GroupName.c_str());
}

// Fills the name list from State->group, so the group must be settled first; without a group the
// list is left empty. The chord's own name goes back into the edit field, whether or not the list
// holds it.
void fillNames(HWND dialog)
{
    HWND box = ::GetDlgItem(dialog, IDC_CHORD_NAME);
    ::SendMessageA(box, CB_RESETCONTENT, 0, 0);
    if (State->group)
        for (int i = 0; i < State->group->GetLength(); ++i)
        {
            const LRESULT at = ::SendMessageA(box, CB_ADDSTRING, 0,
                                              reinterpret_cast<LPARAM>(State->group->GetAt(i).GetText()));
            ::SendMessageA(box, CB_SETITEMDATA, at, i);
        }
    // Selecting the name and clearing the selection again scrolls the list
    // to it.
    const char* name = State->chord.GetText();
    if (name && *name)
    {
        // A one-letter name must match exactly: a prefix search for "C" could stop at "C7" if that
        // came first.
        const UINT find = name[1] ? CB_FINDSTRING : CB_FINDSTRINGEXACT;
        const LRESULT at = ::SendMessageA(box, find, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
        if (at != CB_ERR)
        {
            ::SendMessageA(box, CB_SETCURSEL, at, 0);
            ::SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        }
    }
    ::SetWindowTextA(box, State->chord.GetText());
}

// Enables the buttons by the last field, the group and the grid. While the user is typing, Delete
// stays off, since the text then stands for no picked item.
void updateButtons(HWND dialog, bool typing)
{
    const bool grid = State->chord.GetGridStringCount() > 0;
    bool save = false, remove = false;
    if (State->lastField == IDC_CHORD_GROUP)
    {
        char text[kGroupChars + 1] = "";
        ::GetDlgItemTextA(dialog, IDC_CHORD_GROUP, text, sizeof text);
        // A group can be saved only under a new name. The search ignores case, so "jazz" counts as
        // present when "Jazz" is listed.
        save = *text && ::SendDlgItemMessageA(dialog, IDC_CHORD_GROUP, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(text)) == CB_ERR;
        remove = State->group && !typing &&
                 ::SendDlgItemMessageA(dialog, IDC_CHORD_GROUP, CB_GETCURSEL, 0, 0) != CB_ERR;
    }
    else if (State->lastField == IDC_CHORD_NAME)
    {
        // A chord may be saved under a name already listed, but it needs a group to go into and a
        // grid.
        save = State->group && grid;
        remove = State->group && !typing &&
                 ::SendDlgItemMessageA(dialog, IDC_CHORD_NAME, CB_GETCURSEL, 0, 0) != CB_ERR;
    }
    ::EnableWindow(::GetDlgItem(dialog, IDC_CHORD_SAVE), save);
    ::EnableWindow(::GetDlgItem(dialog, IDC_CHORD_DELETE), remove);
    for (int id : {IDC_CHORD_REMOVE_GRID, IDC_CHORD_PLAY, IDC_CHORD_FINGER_LABEL})
        ::EnableWindow(::GetDlgItem(dialog, id), grid);
    for (int id = IDC_CHORD_FINGER_FIRST; id <= IDC_CHORD_FINGER_LAST; ++id)
        ::EnableWindow(::GetDlgItem(dialog, id), grid);
}

// Paints at once instead of waiting for the message loop, because a strum runs inside a single
// command and its steps would otherwise not show.
void repaintGrid()
{
    if (State && State->editor)
    {
        ::InvalidateRect(State->editor, nullptr, TRUE);
        ::UpdateWindow(State->editor);
    }
}

// Posted, so that the focus moves only after the button's own handling is over. WM_NEXTDLGCTL also
// keeps the dialog's default button in step, which a bare SetFocus would not.
void refocus(HWND dialog)
{
    ::PostMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(dialog, State->lastField)), TRUE);
}

void checkFinger(HWND dialog)
{
    for (int i = 0; i < 7; ++i)
        if (kFingers[i] == State->finger)
            ::CheckRadioButton(dialog, IDC_CHORD_FINGER_FIRST, IDC_CHORD_FINGER_LAST, IDC_CHORD_FINGER_FIRST + i);
}

// Called back by StrumChord as the sounding strings change. The flags are kept by pointer, not
// copied, so play must clear the pointer when the strum is over.
void showStrum(const bool* sounding, void*)
{
    State->strumming = sounding;
    repaintGrid();
}

// Ends what the mouse plays on the grid editor: the capture is released
// and every string still sounding is stopped.
void silenceEditor(HWND editor)
{
    // Releasing the capture sends WM_CAPTURECHANGED to the editor, which can lead back into this
    // function. The inner call finds the capture gone, and the remaining steps do no harm when
    // done twice.
    State->highlighting = false;
    if (editor && ::GetCapture() == editor)
        ::ReleaseCapture();
    State->strings.Silence();
    State->lastPlayed = -1;
    repaintGrid();
}

// Goes through the editor's WM_CANCELMODE handling, so that capture, highlighting and last string
// are reset along with the sound. If the editor could not be created, only the strings are
// stopped.
void silence()
{
    if (State->editor)
        ::SendMessageA(State->editor, WM_CANCELMODE, 0, 0);
    else
        State->strings.Silence();
}

// Play: the grid strummed with its sounding strings highlighted.
void play()
{
    // Must be set before the strum starts, as WM_PAINT ignores the strum's flags while
    // highlighting is off.
    State->highlighting = true;
    const bool played = StrumChord(State->chord, State->track, showStrum, nullptr);
    // The pointer and the highlighting are dropped before the last repaint, which therefore shows
    // the grid unlit.
    State->strumming = nullptr;
    State->highlighting = false;
    repaintGrid();
    if (!played)
        ::MessageBeep(0);
}

// A one-letter name completed from the first list item equal to it that
// lies after the selection: with takeText the name becomes the item's
// text; otherwise the list only scrolls there and the typed text stays.
void completeName(HWND dialog, bool takeText)
{
    // A copy, since the chord's text and the edit field may both change below while the typed
    // letter is still needed.
    const std::string typed = State->chord.GetText() ? State->chord.GetText() : "";
    if (typed.size() != 1)
        return;
    HWND box = ::GetDlgItem(dialog, IDC_CHORD_NAME);
    const LRESULT found =
        ::SendMessageA(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(typed.c_str()));
    const LRESULT current = ::SendMessageA(box, CB_GETCURSEL, 0, 0);
    // A match at or before the current selection changes nothing. With item 5 selected, a match at
    // 3 is left alone and one at 8 is taken.
    if (found == CB_ERR || (current != CB_ERR && found <= current))
        return;
    State->busy = true;
    // Selecting a list item overwrites the edit field, so the caret and marked range are kept here
    // and put back after the typed text. The low word is the start and the high word the end.
    const LRESULT editSelection = ::SendMessageA(box, CB_GETEDITSEL, 0, 0);
    ::SendMessageA(box, CB_SETCURSEL, found, 0);
    if (takeText)
    {
        const std::string name = itemText(box, static_cast<int>(found)).substr(0, kNameChars);
        State->chord.SetText(name.c_str());
        ::SetWindowTextA(box, name.c_str());
        repaintGrid();
    }
    else
    {
        ::SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        ::SetWindowTextA(box, typed.c_str());
        ::SendMessageA(box, CB_SETEDITSEL, 0,
                       MAKELPARAM(LOWORD(static_cast<DWORD>(editSelection)), HIWORD(static_cast<DWORD>(editSelection))));
    }
    State->busy = false;
}

// The completion is posted so that it runs after the combo box has dealt with its own
// notification. The flag asks for another one when the edit field is next coloured with the mouse
// button up.
void nameDroppedDown(HWND dialog)
{
    ::PostMessageA(dialog, kCompleteName, 1, 0);
    State->droppedDown = true;
}

void groupSelected(HWND dialog);
void nameSelected(HWND dialog);

// After a deletion: the item at the deleted one's place, or the one before
// when it was the last, handled as if the user had picked it.
void selectNear(HWND dialog, int id, LRESULT position)
{
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the handler is called directly below. After deleting
    // item 4 of five, the count is 4 and item 3 is picked; an emptied list picks nothing.
    const LRESULT count = ::SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0);
    if (count <= 0)
        return;
    ::SendDlgItemMessageA(dialog, id, CB_SETCURSEL, position < count ? position : count - 1, 0);
    if (id == IDC_CHORD_GROUP)
        groupSelected(dialog);
    else
        nameSelected(dialog);
}

// Saves a new, empty group or the current chord, depending on the last field. The library file is
// written only after the change in memory has succeeded.
void saveToLibrary(HWND dialog)
{
    if (State->lastField == IDC_CHORD_GROUP)
    {
        char text[kGroupChars + 1] = "";
        ::GetDlgItemTextA(dialog, IDC_CHORD_GROUP, text, sizeof text);
        // Checked again against the library itself, so an empty or existing name ends in a beep
        // and no second group of that name is made.
        if (!*text || FindChordGroup(GetChordLibrary(), text))
        {
            ::MessageBeep(0);
            return;
        }
        if (!CreateChordGroup(GetChordLibrary(), text))
        {
            ErrorBoxId(kOutOfMemory);
            return;
        }
        // Set before fillGroups, which selects the group by this name; fillNames comes last
        // because it lists the group found there.
        GroupName = text;
        SaveChordLibraryFile();
        fillGroups(dialog);
        updateButtons(dialog, false);
        fillNames(dialog);
        return;
    }
    if (State->lastField != IDC_CHORD_NAME || !State->group || State->chord.GetGridStringCount() < 1)
    {
        ::MessageBeep(0);
        return;
    }
    if (!PutChordInGroup(State->group, State->chord))
    {
        ErrorBoxId(kOutOfMemory);
        return;
    }
    SaveChordLibraryFile();
    fillNames(dialog);
}

// Deletes the selected group or chord after a confirmation, writes the file and picks a neighbour.
// The list position and the library index are kept apart: the first finds the neighbour, the
// second the thing to delete.
void deleteFromLibrary(HWND dialog)
{
    char text[512];
    if (State->lastField == IDC_CHORD_GROUP)
    {
        const LRESULT at = ::SendDlgItemMessageA(dialog, IDC_CHORD_GROUP, CB_GETCURSEL, 0, 0);
        if (at == CB_ERR || !State->group)
        {
            ::MessageBeep(0);
            return;
        }
        std::snprintf(text, sizeof text, LoadStringPtr(module(), IDS_CHORD_DELETE_GROUP), GroupName.c_str());
        if (AskOkCancel(dialog, text, MB_ICONEXCLAMATION, HELP_STAFF_VIEW) != 1)
            return;
        // Read before the list is rebuilt, since the track's position is stored only with its
        // item.
        const int position = static_cast<int>(::SendDlgItemMessageA(dialog, IDC_CHORD_GROUP, CB_GETITEMDATA, at, 0));
        // This leaves State->group pointing into a destroyed track until fillGroups resets it, so
        // nothing in between may use it.
        CTrack::Destroy(GetChordLibrary()->GetTracks()->GetAt(position));
        SaveChordLibraryFile();
        // With an empty name fillGroups falls back to the default group's name; selectNear then
        // moves on to the deleted group's neighbour.
        GroupName.clear();
        fillGroups(dialog);
        updateButtons(dialog, false);
        selectNear(dialog, IDC_CHORD_GROUP, at);
        fillNames(dialog);
        return;
    }
    const LRESULT at = ::SendDlgItemMessageA(dialog, IDC_CHORD_NAME, CB_GETCURSEL, 0, 0);
    if (State->lastField != IDC_CHORD_NAME || at == CB_ERR || !State->group)
    {
        ::MessageBeep(0);
        return;
    }
    const int index = static_cast<int>(::SendDlgItemMessageA(dialog, IDC_CHORD_NAME, CB_GETITEMDATA, at, 0));
    // The question is put together before the removal, while the chord's name can still be read
    // from the group.
    std::snprintf(text, sizeof text, LoadStringPtr(module(), IDS_CHORD_DELETE_CHORD),
                  State->group->GetAt(index).GetText(), GroupName.c_str());
    if (AskOkCancel(dialog, text, MB_ICONEXCLAMATION, HELP_STAFF_VIEW) != 1)
        return;
    State->group->RemoveAt(index);
    SaveChordLibraryFile();
    // Cleared so that fillNames does not put the deleted name back into the edit field. If chords
    // remain, selectNear then loads the neighbour with its grid.
    State->chord.SetText("");
    fillNames(dialog);
    selectNear(dialog, IDC_CHORD_NAME, at);
}

// The context is the dialog's window, handed through ImportChordLibrary; the result of
// UpdatePctDone is passed back as a plain yes or no.
bool importProgress(int done, int total, void* context)
{
    return UpdatePctDone(static_cast<HWND>(context), done, total, LoadStringPtr(module(), IDS_CHORD_IMPORT_PROGRESS),
                         1) != 0;
}

// Asks for a file and imports it into the library. Afterwards the dialog refreshes its lists, goes
// on unchanged, or closes, according to what became of the library.
void importLibrary(HWND dialog)
{
    // Static, so that the next import in the same session starts in the folder used last.
    static char folder[MAX_PATH] = "";
    char filter[128] = "";
    LoadStringList(module(), IDS_CHORD_IMPORT_FILTER, filter, sizeof filter);
    // Must start out empty: the file dialog reads this buffer as its initial file name before
    // writing the chosen path into it.
    char path[MAX_PATH] = "";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = dialog;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrInitialDir = *folder ? folder : nullptr;
    ofn.lpstrTitle = LoadStringPtr(module(), IDS_CHORD_IMPORT_TITLE);
    ofn.lpstrDefExt = "liw";
    ofn.Flags = OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_FILEMUSTEXIST;
    if (!::GetOpenFileNameA(&ofn))
        return;
    std::snprintf(folder, sizeof folder, "%s", path);
    // Cutting at the last backslash leaves the folder: "C:\Music\Jazz.liw" becomes "C:\Music".
    if (char* slash = std::strrchr(folder, '\\'))
        *slash = '\0';
    const int result = ImportChordLibrary(path, importProgress, dialog);
    // Comes before the result is examined, so that it is done on each outcome and ahead of any
    // message box.
    UpdatePctDone(dialog, 0, 0, nullptr, 0);
    if (result == ChordImportDone || result == ChordImportNotSaved)
    {
        // The import may have changed the tracks, so the group is looked up again before the names
        // are listed from it. This also holds when only the writing of the file failed.
        fillGroups(dialog);
        updateButtons(dialog, false);
        fillNames(dialog);
        return;
    }
    if (result == ChordImportUnreadable)
    {
        // Nothing was imported and nothing lost: the dialog goes on.
        char text[MAX_PATH + 128];
        std::snprintf(text, sizeof text, LoadStringPtr(module(), IDS_CHORD_IMPORT_UNREADABLE), path);
        ErrorBox(text);
        return;
    }
    if (result == ChordImportFailed)
        ErrorBoxId(kOutOfMemory);
    // The library was discarded: the dialog ends as if cancelled.
    ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

// Makes the picked group current and lists its chords. The chord being edited keeps its name and
// grid, so it can be saved into another group.
void groupSelected(HWND dialog)
{
    const LRESULT at = ::SendDlgItemMessageA(dialog, IDC_CHORD_GROUP, CB_GETCURSEL, 0, 0);
    if (at == CB_ERR)
        State->group = nullptr;
    else
    {
        GroupName = itemText(::GetDlgItem(dialog, IDC_CHORD_GROUP), static_cast<int>(at)).substr(0, kGroupChars);
        // The item data gives the track's position; the list position in at may differ from it.
        const int position = static_cast<int>(::SendDlgItemMessageA(dialog, IDC_CHORD_GROUP, CB_GETITEMDATA, at, 0));
        CStream* group = ChordGroupStream(GetChordLibrary()->GetTracks()->GetAt(position));
        // Picking the current group again leaves the name list and its selection as they are.
        if (group == State->group && group)
            return;
        State->group = group;
    }
    fillNames(dialog);
    updateButtons(dialog, false);
}

// Loads the picked chord from the library into the working copy, keeping the working copy's time.
void nameSelected(HWND dialog)
{
    HWND box = ::GetDlgItem(dialog, IDC_CHORD_NAME);
    const LRESULT at = ::SendMessageA(box, CB_GETCURSEL, 0, 0);
    std::string name;
    if (at != CB_ERR)
    {
        name = itemText(box, static_cast<int>(at)).substr(0, kNameChars);
        State->chord.SetText(name.c_str());
    }
    // The old grid is dropped first, so that a name without a matching library entry does not keep
    // the grid of the chord before it.
    State->chord.SetGridStringCount(0);
    if (at != CB_ERR && State->group)
    {
        const int index = static_cast<int>(::SendMessageA(box, CB_GETITEMDATA, at, 0));
        const CEvent entry = State->group->GetAt(index);
        // Compares the complete names. A library name longer than 31 characters was cut above and
        // does not match, so only the cut name is taken.
        if (name == entry.GetText())
        {
            // The assignment below replaces the whole event, including its time, so the chord's
            // own time is saved and put back.
            const long time = State->chord.GetTime();
            State->chord = entry;
            State->chord.SetTime(time);
        }
    }
    repaintGrid();
    updateButtons(dialog, false);
}

// Handles the dialog's controls. Commands that change the chord or library, or play it, silence
// the mouse's strings first, and buttons hand the focus back to the last field.
void command(HWND dialog, int id, int notification)
{
    switch (id)
    {
    // Only cleans up; the message then goes on to CommonDlgHandler in chordDialogProc.
    case IDOK:
    case IDCANCEL:
        silence();
        if (State->font)
            ::DeleteObject(State->font);
        // Cleared so that later painting does not select the deleted font and DoChordDialog does
        // not delete it again.
        State->font = nullptr;
        break;
    case IDC_CHORD_SAVE:
        silence();
        saveToLibrary(dialog);
        refocus(dialog);
        break;
    case IDC_CHORD_DELETE:
        silence();
        deleteFromLibrary(dialog);
        refocus(dialog);
        break;
    case IDC_CHORD_PLAY:
        silence();
        play();
        refocus(dialog);
        break;
    case IDC_CHORD_GROUP:
        if (notification == CBN_SELCHANGE)
            groupSelected(dialog);
        else if (notification == CBN_SETFOCUS)
        {
            // Recorded on focus, so that by the time Save or Delete is clicked the field left last
            // is still known.
            State->lastField = IDC_CHORD_GROUP;
            updateButtons(dialog, false);
        }
        else if (notification == CBN_EDITCHANGE && !State->busy)
        {
            State->busy = true;
            char text[kGroupChars + 1] = "";
            ::GetDlgItemTextA(dialog, IDC_CHORD_GROUP, text, sizeof text);
            GroupName = text;
            // Typed text selects no group, even if it spells a listed one; picking from the list
            // sets the group again. The name list is emptied to match.
            State->group = nullptr;
            fillNames(dialog);
            updateButtons(dialog, true);
            State->busy = false;
        }
        break;
    case IDC_CHORD_NAME:
        if (notification == CBN_SELCHANGE)
            nameSelected(dialog);
        else if (notification == CBN_SETFOCUS)
        {
            State->lastField = IDC_CHORD_NAME;
            updateButtons(dialog, false);
        }
        else if (notification == CBN_EDITCHANGE && !State->busy)
        {
            // Guards against a nested edit notification while the text, grid and buttons are being
            // updated.
            State->busy = true;
            char text[kNameChars + 1] = "";
            ::GetDlgItemTextA(dialog, IDC_CHORD_NAME, text, sizeof text);
            // A typed name keeps the grid.
            State->chord.SetText(text);
            repaintGrid();
            ::PostMessageA(dialog, kCompleteName, 0, 0);
            updateButtons(dialog, true);
            State->busy = false;
        }
        else if (notification == CBN_CLOSEUP)
        {
            // Completed at once, then again by a posted message, when the combo box is through
            // with closing its list.
            completeName(dialog, true);
            nameDroppedDown(dialog);
        }
        else if (notification == CBN_DROPDOWN)
            nameDroppedDown(dialog);
        break;
    case IDC_CHORD_NEW_GRID:
        silence();
        // A string count above 0 is what marks a chord as having a grid, so this creates one and
        // IDC_CHORD_REMOVE_GRID takes it away with 0.
        State->chord.SetGridStringCount(ChordGridStrings);
        State->finger = 1;
        checkFinger(dialog);
        repaintGrid();
        updateButtons(dialog, false);
        refocus(dialog);
        break;
    case IDC_CHORD_REMOVE_GRID:
        silence();
        if (State->chord.GetGridStringCount() > 0)
        {
            State->chord.SetGridStringCount(0);
            repaintGrid();
            updateButtons(dialog, false);
        }
        refocus(dialog);
        break;
    case IDC_CHORD_IMPORT:
        silence();
        importLibrary(dialog);
        refocus(dialog);
        break;
    case 32536: // Help: the common handler shows it
        refocus(dialog);
        break;
    // The id of the time field in DoChordDialog's table. With it as the last field, updateButtons
    // leaves both Save and Delete disabled.
    case 32535:
        if (notification == EN_SETFOCUS)
        {
            State->lastField = 32535;
            updateButtons(dialog, false);
        }
        break;
    default:
        if (id >= IDC_CHORD_FINGER_FIRST && id <= IDC_CHORD_FINGER_LAST)
        {
            // Other notifications from the finger buttons do not change the finger, but the focus
            // still returns to the last field.
            if (notification == BN_CLICKED || notification == BN_DOUBLECLICKED)
            {
                silence();
                State->finger = kFingers[id - IDC_CHORD_FINGER_FIRST];
                checkFinger(dialog);
            }
            refocus(dialog);
        }
        break;
    }
}

// Creates the grid editor in its frame, derives the drawing measures from its size, then fills the
// lists. The groups come before the names, because fillNames reads the group that fillGroups
// finds.
void initDialog(HWND dialog)
{
    CWaitCursor wait;
    RECT frame;
    ::GetWindowRect(::GetDlgItem(dialog, IDC_CHORD_GRID_FRAME), &frame);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&frame), 2);
    // The editor is inset by 2 pixels at the left, right and bottom of the frame and by 8 at the
    // top: the height loses 10, which is 8 + 2.
    State->editor = ::CreateWindowExA(0, "SV.4", "", WS_CHILD | WS_VISIBLE, frame.left + 2, frame.top + 8,
                                      frame.right - frame.left - 4, frame.bottom - frame.top - 10, dialog,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_CHORD_GRID_EDITOR)), module(),
                                      nullptr);
    if (!State->editor)
        return;
    RECT client;
    ::GetClientRect(State->editor, &client);
    // All measures follow from the editor's width. At 200 pixels the strings are 20 apart, the
    // frets 28, and the centre lies at 70; the bottom line stays one string spacing above the
    // lower edge.
    State->stringSpacing = ::MulDiv(client.right, 1, 10);
    State->fretSpacing = ::MulDiv(State->stringSpacing, 7, 5);
    State->centreX = ::MulDiv(State->stringSpacing, 7, 2);
    State->bottomY = client.bottom - State->stringSpacing;
    // A negative height asks for characters of that size, without the font's internal leading.
    State->font = ::CreateFontA(-State->fretSpacing, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS, 0, 0,
                                FF_ROMAN | VARIABLE_PITCH, LoadStringPtr(module(), IDS_CHORD_GRID_FACE));
    ::SendDlgItemMessageA(dialog, IDC_CHORD_GROUP, CB_LIMITTEXT, kGroupChars, 0);
    fillGroups(dialog);
    ::SendDlgItemMessageA(dialog, IDC_CHORD_NAME, CB_LIMITTEXT, kNameChars, 0);
    fillNames(dialog);
    State->finger = 1;
    checkFinger(dialog);
    State->lastField = IDC_CHORD_NAME;
    updateButtons(dialog, false);
    ::SetFocus(::GetDlgItem(dialog, IDC_CHORD_NAME));
}

// Runs this dialog's own handling first and then passes most messages to CommonDlgHandler.
// Exceptions are caught here because they must not travel through Windows' own calling code.
INT_PTR CALLBACK chordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if (message == WM_INITDIALOG)
        {
            // The common handler goes first, so that initDialog has the last word on the lists,
            // the buttons and the focus.
            CommonDlgHandler(dialog, message, wParam, lParam);
            initDialog(dialog);
            return FALSE; // the focus is set
        }
        if (message == WM_COMMAND && State)
            command(dialog, LOWORD(wParam), HIWORD(wParam));
        else if (message == kCompleteName && State)
        {
            // Taken from wParam: 1 comes from the drop-down list, 0 from typing, where the user's
            // text must not be replaced.
            completeName(dialog, wParam == 1);
            return TRUE;
        }
        else if (message == WM_CTLCOLOREDIT && State && State->droppedDown &&
                 !(::GetAsyncKeyState(VK_LBUTTON) & 0x8000) &&
                 ::GetParent(reinterpret_cast<HWND>(lParam)) == ::GetDlgItem(dialog, IDC_CHORD_NAME))
        {
            // The list closed with the button up: complete the name.
            State->droppedDown = false;
            ::PostMessageA(dialog, kCompleteName, 1, 0);
        }
        return CommonDlgHandler(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}

// Which string and row of the grid a point of the editor lies on.
void gridCell(int x, int y, int strings, int* string, int* row)
{
    const int W = State->stringSpacing > 0 ? State->stringSpacing : 1;
    const int H = State->fretSpacing > 0 ? State->fretSpacing : 1;
    // Shifted to positive values so that points left of or above the grid
    // round down too.
    const int shift = ::MulDiv(W, strings + 20, 2);
    *string = (x - State->centreX + shift) / W - 10;
    *row = (y - State->bottomY + 15 * H) / H - 15 + 5;
}

// A press at a point: a finger placed on a string, or the fret prompt
// right of the strings. True when the point lies on a string (which then
// sounds as under a moving mouse).
bool placeAt(HWND editor, int x, int y)
{
    CEvent& chord = State->chord;
    const int strings = chord.GetGridStringCount();
    if (strings < 1)
        return false;
    int string = 0, row = 0;
    gridCell(x, y, strings, &string, &row);
    // Points left of or above the grid are ignored.
    if (row < 0 || string < 0)
        return false;
    if (string < strings)
    {
        if (PlaceChordFinger(chord, string, row, State->finger))
        {
            checkFinger(::GetParent(editor));
            ::InvalidateRect(editor, nullptr, TRUE);
        }
        // True even when no finger was placed, so that a press on a string sounds it in any case.
        return true;
    }
    // Right of the strings only the four fret rows open the prompt.
    if (row < 1 || row > 4)
        return false;
    // The prompt starts with the fret now shown at that row and accepts row to row + 11. With base
    // fret 3, row 2 offers 5 and takes 2 to 13.
    long fret = ChordGridBaseFret(chord) + row;
    if (DoPromptBoxIds(::GetParent(editor), IDS_CHORD_FRET_CAPTION, IDS_CHORD_FRET_LABEL, &fret, Integer, row, row + 11,
                       HELP_STAFF_VIEW))
    {
        ShiftChordFrets(chord, row, static_cast<int>(fret));
        ::InvalidateRect(editor, nullptr, TRUE);
    }
    // False also after the prompt, so that the press does not go on to sound a string.
    return false;
}

// The mouse moving with the button down over a six-string grid sounds
// each string it reaches; the editor holds the capture until the button
// is up.
void playStrings(HWND editor, int x, int y, WPARAM keys)
{
    const CEvent& chord = State->chord;
    if (!(keys & MK_LBUTTON) || chord.GetGridStringCount() != ChordGridStrings)
        return;
    // The first string of a stroke takes the capture, so that moves and the button's release reach
    // the editor even outside it.
    if (::GetCapture() != editor)
    {
        ::SetCapture(editor);
        State->highlighting = true;
        State->lastPlayed = -1;
    }
    int string = 0, row = 0;
    gridCell(x, y, ChordGridStrings, &string, &row);
    if (string < 0)
        return;
    // Leaving the strings upwards or to the right forgets the last one, so that coming back to the
    // same string sounds it again.
    if (row < 0 || string >= ChordGridStrings)
    {
        State->lastPlayed = -1;
        return;
    }
    // Movement along one string does not strike it repeatedly; only a change of string does.
    if (string == State->lastPlayed)
        return;
    State->lastPlayed = string;
    if (State->strings.Play(chord, State->track, string))
    {
        ::InvalidateRect(editor, nullptr, TRUE);
        ::UpdateWindow(editor);
    }
}

} // namespace

// The window procedure of the grid editor. It draws the chord from State, turns presses into
// fingers or fret changes, and lets a dragged mouse play the strings; each way of losing the mouse
// ends in silenceEditor.
LRESULT ChordGridWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!State)
        return ::DefWindowProcA(window, message, wParam, lParam);
    switch (message)
    {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(window, &ps);
        HGDIOBJ oldFont = State->font ? ::SelectObject(dc, State->font) : nullptr;
        ::SetBkMode(dc, TRANSPARENT);
        HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
        ::SetTextAlign(dc, TA_BOTTOM | TA_CENTER);
        // Picks the strings to light: none without highlighting, the strum's flags while Play
        // runs, and otherwise the strings the mouse has sounding.
        const bool* lit = !State->highlighting ? nullptr
                          : State->strumming ? State->strumming
                                             : State->strings.Sounding();
        DrawChordSymbol(dc, State->chord, State->centreX, State->bottomY, State->stringSpacing, State->fretSpacing,
                        true, 0, lit);
        ::SelectObject(dc, oldBrush);
        // The font is taken out of the device context again, since a font that is still selected
        // cannot be deleted properly.
        if (oldFont)
            ::SelectObject(dc, oldFont);
        ::EndPaint(window, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        // The coordinates are signed: under capture the mouse may be left of or above the window,
        // and a low word of 0xFFFB means -5, not 65531.
        const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
        // A press that lands on a string goes on as if the mouse had moved there with the button
        // down, so the string sounds at once.
        if (placeAt(window, x, y))
            playStrings(window, x, y, wParam | MK_LBUTTON);
        return 0;
    }
    case WM_MOUSEMOVE:
        playStrings(window, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), wParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
        silenceEditor(window);
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the mouse: nothing may go on sounding.
        if (reinterpret_cast<HWND>(lParam) != window)
            silenceEditor(window);
        return 0;
    // Stops the sound without repainting or touching the capture, as the window is on its way out.
    case WM_DESTROY:
        State->strings.Silence();
        return ::DefWindowProcA(window, message, wParam, lParam);
    default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

// Runs the dialog on a copy of the chord. Returns 1 after OK with the result stored in *chord, and
// 0 after cancel or failure, with *chord left as it was.
int DoChordDialog(HWND parent, CEvent* chord, CTrack* track)
{
    if (!chord)
        return 0;
    // Checked before the dialog opens, because fillGroups uses the library without testing it.
    if (!GetChordLibrary())
    {
        ErrorBoxId(kOutOfMemory);
        return 0;
    }
    ChordDialogState state;
    state.chord = *chord;
    std::string name = chord->GetText();
    // Cut to the length the name field accepts, so that the field and the working copy agree from
    // the start.
    state.chord.SetText(name.substr(0, kNameChars).c_str());
    state.track = track;
    State = &state;
    DialogField fields[] = {
        {32535, MbtTime, chord->GetTime(), 0, 0},
        {IDC_CHORD_NAME, Custom, 0, 0, 0},
        {IDC_CHORD_GROUP, Custom, 0, 0, 0},
    };
    const unsigned long oldHelp = SetHelpContext(HELP_STAFF_VIEW);
    const INT_PTR result = DoFieldDialog(parent, "ChordParams", fields, 3, chordDialogProc);
    SetHelpContext(oldHelp);
    // Covers a dialog that ended without passing through the OK or Cancel command, which deletes
    // the font and clears the handle.
    if (state.font)
        ::DeleteObject(state.font);
    // Cleared before the local state goes out of scope, so that the editor's procedure cannot
    // reach it afterwards.
    State = nullptr;
    if (result != 1)
        return 0;
    *chord = state.chord;
    // The time comes from the dialog's field and must be set after the copy, which brings the
    // working chord's unedited time with it.
    chord->SetTime(static_cast<long>(fields[0].value));
    return 1;
}
