/*
 * Runs the Copy and Cut dialogs over two static field tables and turns the tables into plain
 * choice structs. A Run function first records what the selection holds in g_available, switches
 * off the kinds it lacks, and then shows the dialog, whose procedure reads g_available to enable
 * the boxes. A script fills the same tables without a dialog. The Get functions read whatever was
 * left there last, so call them after a Run that answered true or after a Fill.
 */
#include "src32/wnx/edit/clipboard/ClipboardDialogs.h"

#include <cstring>

#include "src32/wnx/edit/clipboard/AudioSplit.h"
#include "src32/wnx/edit/script/ScriptArgs.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/ui/DialogField.h"

namespace {

enum
{
    IdEvents = 32529,
    IdTempos = 32531,
    IdMeters = 32532,
    IdMarkers = 116,
    IdDeleteHole = 784,
    IdSplitAudio = 1081,
    IdLinkedClips = 128,
    IdAlign = 1553
};

// Row order matters: the first four rows follow Available::kinds, and GetCopyChoices and the
// script arguments address all rows by position.
DialogField g_copyFields[] = {
    {IdEvents, Check, 1, 0, 1},  {IdTempos, Check, 0, 0, 1},     {IdMeters, Check, 0, 0, 1},
    {IdMarkers, Check, 0, 0, 1}, {IdSplitAudio, Check, 1, 0, 1}, {IdLinkedClips, Check, 0, 0, 1},
};
const int kCopyCount = 6;

// The four kinds lead here too, but row 4 is Delete Hole, where the copy table has audio
// splitting.
DialogField g_cutFields[] = {
    {IdEvents, Check, 1, 0, 1},     {IdTempos, Check, 0, 0, 1},     {IdMeters, Check, 0, 0, 1},
    {IdMarkers, Check, 0, 0, 1},    {IdDeleteHole, Check, 0, 0, 1}, {IdSplitAudio, Check, 1, 0, 1},
    {IdAlign, Check, 1, 0, 1},
};
// Must equal the number of rows above; it also sets the longest script form.
const int kCutCount = 7;

// What the selection offers, for the dialog being shown.
struct Available
{
    bool kinds[4]; // events, tempo changes, meter/key changes, markers
    bool audio;
};
Available g_available = {};
const int kKindIds[4] = {IdEvents, IdTempos, IdMeters, IdMarkers};

Available readAvailable(CSelection* selection)
{
    Available a;
    a.kinds[0] = selection->HasEvents() != 0;
    a.kinds[1] = selection->HasTempos() != 0;
    a.kinds[2] = selection->HasMeters() != 0;
    a.kinds[3] = selection->HasMarkers() != 0;
    // The walk over the events is made only when there are some.
    a.audio = a.kinds[0] && SelectionHasAudioEvents(selection);
    return a;
}

// Unavailable kinds default to off.
void clearUnavailable(DialogField* fields)
{
    // This only switches off. A kind that becomes available again stays off until the user or a
    // script sets it.
    for (int k = 0; k < 4; ++k)
        if (!g_available.kinds[k])
            fields[k].value = 0;
}

void enable(HWND dialog, int id, bool on)
{
    ::EnableWindow(::GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

INT_PTR CALLBACK copyProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        // The common handler sees the message first, so its own work on WM_INITDIALOG is done
        // before the boxes are enabled or disabled.
        const INT_PTR result = CommonDlgHandler(dialog, message, wParam, lParam);
        if (message == WM_INITDIALOG)
        {
            for (int k = 0; k < 4; ++k)
                enable(dialog, kKindIds[k], g_available.kinds[k]);
            enable(dialog, IdSplitAudio, g_available.kinds[0] && g_available.audio);
        }
        return result;
    }
    catch (...)
    {
        // An exception must not leave a dialog procedure, since Windows is the caller; the message
        // counts as not handled.
        return 0;
    }
}

// With Delete Hole on every kind can be chosen (the hole moves them all);
// without it only what the selection holds, and alignment is off.
void applyCutRules(HWND dialog)
{
    // Read from the box itself, not from the table, so the rules follow each click while the
    // dialog is open. Only the enabling changes; check marks stay as they are.
    const bool hole = ::IsDlgButtonChecked(dialog, IdDeleteHole) == BST_CHECKED;
    for (int k = 0; k < 4; ++k)
        enable(dialog, kKindIds[k], hole || g_available.kinds[k]);
    enable(dialog, IdSplitAudio, hole || (g_available.kinds[0] && g_available.audio));
    enable(dialog, IdAlign, hole);
}

char g_cutCaption[64];

INT_PTR CALLBACK cutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        const INT_PTR result = CommonDlgHandler(dialog, message, wParam, lParam);
        if (message == WM_INITDIALOG)
        {
            // An empty caption leaves the title the dialog already has.
            if (g_cutCaption[0])
                ::SetWindowTextA(dialog, g_cutCaption);
            applyCutRules(dialog);
        }
        else if (message == WM_COMMAND && LOWORD(wParam) == IdDeleteHole)
            applyCutRules(dialog);
        return result;
    }
    catch (...)
    {
        return 0;
    }
}

bool on(const DialogField& field)
{
    return field.value != 0;
}

} // namespace

bool RunCopyDialog(CSelection* selection)
{
    g_available = readAvailable(selection);
    clearUnavailable(g_copyFields);
    int count = 0, only = -1;
    for (int k = 0; k < 4; ++k)
        if (g_available.kinds[k])
        {
            ++count;
            only = k;
        }
    // With tempo changes alone, count is 1 and only is 1, so the kinds become 0, 1, 0, 0. Events
    // alone, several kinds or none still open the dialog.
    if (count == 1 && only != 0)
    {
        // One kind other than events: copied without asking.
        for (int k = 0; k < 4; ++k)
            g_copyFields[k].value = k == only ? 1 : 0;
        return true;
    }
    return DoFieldDialog(FrameWindow, "Copy", g_copyFields, kCopyCount, copyProc) == 1;
}

CopyChoices GetCopyChoices()
{
    const DialogField* f = g_copyFields;
    return CopyChoices{on(f[0]), on(f[1]), on(f[2]), on(f[3]), on(f[4]), on(f[5])};
}

void FillCopyChoicesFromScript(const IScriptArgs& args)
{
    // One argument is not a field value: a call with 6 arguments has 5 values, which sets
    // everything but linked clips.
    const int values = args.GetCount() - 1;
    if (values < 4 || values > kCopyCount)
        ThrowQslArgCountError();
    FillFieldsFromArgs(args, g_copyFields, values);
    // Options the script left out are switched off, so a choice from an earlier dialog cannot leak
    // into the script's run.
    for (int i = values; i < kCopyCount; ++i)
        g_copyFields[i].value = 0;
}

bool RunCutDialog(CSelection* selection)
{
    g_available = readAvailable(selection);
    clearUnavailable(g_cutFields);
    // "Cut" or "Delete": the menu text of the command that asked.
    const char* text = GetCommandMenuText(static_cast<UINT>(GetHelpContext()));
    // The copy holds at most 63 characters. strncpy writes no terminator when the text fills that
    // space, so the next line sets it.
    std::strncpy(g_cutCaption, text ? text : "", sizeof g_cutCaption - 1);
    g_cutCaption[sizeof g_cutCaption - 1] = 0;
    return DoFieldDialog(FrameWindow, "Cut", g_cutFields, kCutCount, cutProc) == 1;
}

CutChoices GetCutChoices()
{
    const DialogField* f = g_cutFields;
    return CutChoices{on(f[0]), on(f[1]), on(f[2]), on(f[3]), on(f[4]), on(f[5]), on(f[6])};
}

void FillCutChoicesFromScript(const IScriptArgs& args)
{
    const int values = args.GetCount() - 1;
    // Splitting and alignment come as a pair: 5 or 7 values are accepted, 6 are not. With 5, the
    // loop below switches both off.
    if (values != 5 && values != kCutCount)
        ThrowQslArgCountError();
    FillFieldsFromArgs(args, g_cutFields, values);
    for (int i = values; i < kCutCount; ++i)
        g_cutFields[i].value = 0;
}
