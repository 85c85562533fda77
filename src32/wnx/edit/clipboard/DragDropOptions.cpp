/*
 * Loads and stores six drop settings in the registry and lets the user change them in a dialog. A
 * run of the dialog reads the registry first, copies settings into a field table, and on OK copies
 * the table back and writes all six out. What the dialog procedure must know about the drop
 * reaches it through a file-level state struct, so that struct has to be set before the dialog
 * opens. Audio splitting and linking are disabled when they do not apply to the drop, and then
 * keep their stored value.
 */
#include "src32/wnx/edit/clipboard/DragDropOptions.h"

#include "src32/wnx/edit/clipboard/AudioSplit.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/views/AppViews.h"

DragDropOptionValues DragDropOptions;

namespace {

enum
{
    IdBlend = 900,
    IdSlide = 902,
    DragDropOptionsIdSplitAudio = 127,
    IdAskEveryTime = 128,
    DragDropOptionsIdAlign = 129,
    IdLinked = 130,
    HelpContextDragDrop = 874
};

// Indexes into g_dragDropOptionsFields, so both must keep the same order.
enum Field
{
    FBehavior,
    FSplit,
    FAsk,
    FAlign,
    FLinked,
    FieldCount
};

DialogField g_dragDropOptionsFields[FieldCount] = {
    {IdBlend, Radio, 0, IdBlend, IdSlide}, {DragDropOptionsIdSplitAudio, Check, 1, 0, 1}, {IdAskEveryTime, Check, 1, 0, 1},
    {DragDropOptionsIdAlign, Check, 1, 0, 1},             {IdLinked, Check, 0, 0, 1},
};

struct DialogState
{
    int mode = 2;
    bool transposing = false;
    bool audioSelected = false;
};
DialogState g_dragDropOptionsState;

// Name i belongs to slot i of kSlots; reordering one list without the other would store options
// under the wrong names.
const char* const kValueNames[6] = {"DropBehavior",  "SplitAudio",           "MeasureAlign",
                                    "AskEveryTime",  "CreateClipsInTrackView", "LinkedClipsWhenPossible"};

// The options in the order of their value names.
DWORD* const kSlots[6] = {&DragDropOptions.dropBehavior, &DragDropOptions.splitAudio,
                          &DragDropOptions.measureAlign, &DragDropOptions.askEveryTime,
                          &DragDropOptions.createClipsInTrackView, &DragDropOptions.linkedClipsWhenPossible};

void dragDropOptionsEnable(HWND dialog, int id, bool on)
{
    ::EnableWindow(::GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

// Alignment only means something while old material is replaced or slid.
void applyAlignRule(HWND dialog)
{
    // The box is refilled from the loaded option, not from its last state, so going from blend to
    // replace brings back the stored choice.
    const bool blend = ::IsDlgButtonChecked(dialog, IdBlend) == BST_CHECKED;
    ::CheckDlgButton(dialog, DragDropOptionsIdAlign, !blend && DragDropOptions.measureAlign ? BST_CHECKED : BST_UNCHECKED);
    dragDropOptionsEnable(dialog, DragDropOptionsIdAlign, !blend);
}

// Bottom right corner 10 pixels up and left of the pointer, the top left
// corner kept on the screen.
void placeNearPointer(HWND dialog)
{
    POINT pointer = {};
    ::GetCursorPos(&pointer);
    RECT r = {};
    ::GetWindowRect(dialog, &r);
    // A pointer at x 200 and a dialog 300 wide give 200 - 10 - 300 = -110, which is then raised to
    // 0.
    int x = pointer.x - 10 - (r.right - r.left);
    int y = pointer.y - 10 - (r.bottom - r.top);
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    ::SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK dragDropProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        // The common handler goes first, so that the rules below have the last word on the
        // controls.
        const INT_PTR result = CommonDlgHandler(dialog, message, wParam, lParam);
        if (message == WM_INITDIALOG)
        {
            if (g_dragDropOptionsState.mode != 2)
                placeNearPointer(dialog);
            // A move drop (mode 0) or a transposing one offers no linking. DragDropOptionsDialog
            // tests the same condition before it takes this box over, so the forced uncheck does
            // not reach the stored option.
            if (g_dragDropOptionsState.mode == 0 || g_dragDropOptionsState.transposing)
            {
                ::CheckDlgButton(dialog, IdLinked, BST_UNCHECKED);
                dragDropOptionsEnable(dialog, IdLinked, false);
            }
            dragDropOptionsEnable(dialog, DragDropOptionsIdSplitAudio, g_dragDropOptionsState.audioSelected || g_dragDropOptionsState.mode == 2);
            applyAlignRule(dialog);
        }
        else if (message == WM_COMMAND && LOWORD(wParam) >= IdBlend && LOWORD(wParam) <= IdSlide)
            applyAlignRule(dialog);
        return result;
    }
    catch (...)
    {
        // An exception must not unwind into the Windows code that called this procedure; 0 reports
        // the message as not handled.
        return 0;
    }
}

} // namespace

void TransferDragDropOptions(int save)
{
    CRegKey key("DragDrop", save ? CRegKey::Write : CRegKey::Read, CRegKey::User);
    for (int i = 0; i < 6; ++i)
    {
        if (save)
            key.SetDword(kValueNames[i], *kSlots[i]);
        else
            *kSlots[i] = key.GetDword(kValueNames[i], *kSlots[i]);
    }
}

int DragDropOptionsDialog(HWND owner, int mode, bool transposing)
{
    TransferDragDropOptions(0);
    g_dragDropOptionsState.mode = mode;
    g_dragDropOptionsState.transposing = transposing;
    g_dragDropOptionsState.audioSelected = SelectionHasAudioEvents(GetActiveSelection());
    g_dragDropOptionsFields[FBehavior].value = DragDropOptions.dropBehavior;
    g_dragDropOptionsFields[FSplit].value = DragDropOptions.splitAudio;
    g_dragDropOptionsFields[FAsk].value = DragDropOptions.askEveryTime;
    g_dragDropOptionsFields[FAlign].value = DragDropOptions.measureAlign;
    g_dragDropOptionsFields[FLinked].value = DragDropOptions.linkedClipsWhenPossible;
    const unsigned long context = SetHelpContext(HelpContextDragDrop);
    const INT_PTR result = DoFieldDialog(owner, "DRAGDROP", g_dragDropOptionsFields, FieldCount, dragDropProc);
    // Put back before the result is tested, so that Cancel restores the help context too.
    SetHelpContext(context);
    if (result != 1)
        return 0;
    if (g_dragDropOptionsState.audioSelected || mode == 2)
        DragDropOptions.splitAudio = g_dragDropOptionsFields[FSplit].value ? 1 : 0;
    if (!transposing && mode != 0)
        DragDropOptions.linkedClipsWhenPossible = g_dragDropOptionsFields[FLinked].value ? 1 : 0;
    DragDropOptions.dropBehavior = static_cast<DWORD>(g_dragDropOptionsFields[FBehavior].value);
    DragDropOptions.askEveryTime = g_dragDropOptionsFields[FAsk].value ? 1 : 0;
    DragDropOptions.measureAlign = g_dragDropOptionsFields[FAlign].value ? 1 : 0;
    TransferDragDropOptions(1);
    return 1;
}
