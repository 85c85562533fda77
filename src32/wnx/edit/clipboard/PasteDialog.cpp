/*
 * Asks for the settings of a paste and holds them in one field table, which a script can fill
 * instead of the dialog. RunPasteDialog sets the defaults that depend on the song and the
 * clipboard, then shows the dialog; while it is open, small rule functions enable, disable and
 * correct controls as the choices they depend on change. GetPasteChoices then turns the table into
 * a plain struct, whichever way it was filled. The table outlives a run, so fields that are not
 * set again start with their earlier values.
 */
#include "src32/wnx/edit/clipboard/PasteDialog.h"

#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/clipboard/CmdPaste.h"
#include "src32/wnx/edit/script/ScriptArgs.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "util/module/MulDiv32.h"

#include <cstring>

namespace {

enum
{
    IdStart = 117,
    IdTrack = 118,
    IdOneTrack = 127,
    IdRepetitions = 119,
    IdInterval = 120,
    IdNewClips = 910,
    IdExistingClips = 911,
    PasteIdEvents = 32529,
    PasteIdTempos = 32531,
    PasteIdMeters = 32532,
    PasteIdMarkers = 116,
    PasteIdBlend = 900,
    PasteIdSlide = 902,
    PasteIdSplitAudio = 1081,
    PasteIdAlign = 1553,
    IdLink = 128,
    IdAdvanced = 1000,
    IdIntervalLabel = 164,
    IdRepetitionsGroup = 163
};

// Indexes into g_pasteFields in the same order. Scripts fill the table from the front, so the
// order is also that of the script arguments: 10 values end at FMarkers, 13 at PasteFAlign and 14
// at FLink.
enum PasteField
{
    FStart,
    FTrack,
    FOneTrack,
    FRepetitions,
    FInterval,
    FClips,
    FEvents,
    FTempos,
    FMeters,
    FMarkers,
    FExisting,
    PasteFSplit,
    PasteFAlign,
    FLink,
    PasteFieldCount
};

DialogField g_pasteFields[PasteFieldCount] = {
    {IdStart, Time, 0, 0, 0},
    {IdTrack, Integer, 1, 1, 2147483647},
    {IdOneTrack, Check, 0, 0, 1},
    {IdRepetitions, Integer, 1, 1, 2147483647},
    {IdInterval, Time, 0, 0, 0},
    {IdNewClips, Radio, 0, IdNewClips, IdExistingClips},
    {PasteIdEvents, Check, 1, 0, 1},
    {PasteIdTempos, Check, 0, 0, 1},
    {PasteIdMeters, Check, 0, 0, 1},
    {PasteIdMarkers, Check, 0, 0, 1},
    {PasteIdBlend, Radio, 0, PasteIdBlend, PasteIdSlide},
    {PasteIdSplitAudio, Check, 0, 0, 1},
    {PasteIdAlign, Check, 1, 0, 1},
    {IdLink, Check, 0, 0, 1},
};

const int kAdvancedIds[] = {163, 1553, 128, 164, 120, 165, 900, 901, 902, 1081, 910, 911, 32529, 32531, 32532, 116, -1};

int g_advanced = -1; // -1 until read from the registry
// The clipboard's length in ticks of the song, before any rounding to measures; clearing the
// alignment box shows it again.
long g_unalignedInterval = 0;
// Set only while RunPasteDialog has the dialog open, for alignToggled to round with; it may be
// null then too.
CSeq* g_song = nullptr;

bool checked(HWND dialog, int id)
{
    return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void pasteEnable(HWND dialog, int id, bool pasteOn)
{
    ::EnableWindow(::GetDlgItem(dialog, id), pasteOn ? TRUE : FALSE);
}

bool blendChosen(HWND dialog)
{
    return checked(dialog, PasteIdBlend);
}

int clipboardTrackCount()
{
    return ClipboardSong.song ? ClipboardSong.song->GetTracks()->GetCount() : 0;
}

// Interval, its label, alignment and linking follow the repetitions, the
// blend choice and the alignment.
void applyIntervalRules(HWND dialog)
{
    bool parsed = false;
    const long repetitions = GetDlgItemValue(dialog, IdRepetitions, &parsed, Integer, 1, 2147483647);
    // One blended repetition needs no interval: nothing follows it and nothing is cleared or
    // moved. With 2 repetitions, or with replace or slide, the interval counts. A repetition count
    // that does not parse leaves the interval controls enabled but turns linking off.
    const bool fixed = parsed && repetitions == 1 && blendChosen(dialog);
    // While alignment is on, the interval is calculated, so it cannot be typed.
    pasteEnable(dialog, IdInterval, !fixed && !checked(dialog, PasteIdAlign));
    pasteEnable(dialog, IdIntervalLabel, !fixed);
    pasteEnable(dialog, PasteIdAlign, !fixed);
    pasteEnable(dialog, IdLink, parsed && repetitions > 1);
}

void applyKindRules(HWND dialog)
{
    // Slide keeps these three kinds available even when the clipboard holds none of them.
    const bool slide = checked(dialog, PasteIdSlide);
    pasteEnable(dialog, PasteIdTempos, slide || ClipboardSong.hasTempoChanges);
    pasteEnable(dialog, PasteIdMeters, slide || ClipboardSong.hasMeterChanges);
    pasteEnable(dialog, PasteIdMarkers, slide || (ClipboardSong.song && ClipboardSong.song->GetMarkerMap()->GetLength() > 0));
}

void applyExistingRules(HWND dialog)
{
    const bool blend = blendChosen(dialog);
    // Splitting only applies to replace and slide. Under blend the box is cleared, and leaving
    // blend sets it again from the table's value.
    pasteEnable(dialog, PasteIdSplitAudio, !blend);
    ::CheckDlgButton(dialog, PasteIdSplitAudio, !blend && g_pasteFields[PasteFSplit].value ? BST_CHECKED : BST_UNCHECKED);
    applyIntervalRules(dialog);
    applyKindRules(dialog);
}

void applyEventRules(HWND dialog)
{
    const bool events = checked(dialog, PasteIdEvents);
    pasteEnable(dialog, IdTrack, events);
    pasteEnable(dialog, IdNewClips, events);
    pasteEnable(dialog, IdExistingClips, events);
    pasteEnable(dialog, IdOneTrack, events && clipboardTrackCount() > 1);
}

void initDialog(HWND dialog)
{
    // This runs after the common handler has dealt with WM_INITDIALOG, so the one-track box set
    // here overrides the table's value.
    pasteEnable(dialog, PasteIdEvents, clipboardTrackCount() > 0);
    ::CheckDlgButton(dialog, IdOneTrack, clipboardTrackCount() == 1 ? BST_CHECKED : BST_UNCHECKED);
    applyEventRules(dialog);
    applyExistingRules(dialog);
    LayoutPasteDialog(dialog, IsPasteAdvancedShown());
}

void alignToggled(HWND dialog)
{
    bool parsed = false;
    if (checked(dialog, PasteIdAlign))
    {
        // Rounds the interval now shown. With measures of 1920 ticks and start 0, an interval of
        // 2000 becomes 1920, and one of 500 also becomes 1920, as at least one measure is kept.
        const long start = GetDlgItemValue(dialog, IdStart, &parsed, Time, 0, 0);
        const long interval = GetDlgItemValue(dialog, IdInterval, &parsed, Time, 0, 0);
        if (g_song)
            SetDlgItemValue(dialog, IdInterval, MeasureRoundedLength(g_song, start, interval), Time, 0);
    }
    else
        SetDlgItemValue(dialog, IdInterval, g_unalignedInterval, Time, 0);
    applyIntervalRules(dialog);
}

INT_PTR CALLBACK pasteProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        // The button that shows or hides the advanced part is dealt with here and does not reach
        // the common handler. The choice is written to the registry at once, so it stays even if
        // the paste is cancelled.
        if (message == WM_COMMAND && LOWORD(wParam) == IdAdvanced)
        {
            g_advanced = IsPasteAdvancedShown() ? 0 : 1;
            CRegKey(nullptr, CRegKey::Write, CRegKey::User).SetDword("PasteAdvanced", static_cast<unsigned long>(g_advanced));
            LayoutPasteDialog(dialog, g_advanced != 0);
            return TRUE;
        }
        const INT_PTR result = CommonDlgHandler(dialog, message, wParam, lParam);
        if (message == WM_INITDIALOG)
            initDialog(dialog);
        else if (message == WM_COMMAND)
        {
            const int id = LOWORD(wParam);
            // Edit controls also send focus and other notifications; only a change of the text
            // matters here.
            if (id == IdRepetitions && HIWORD(wParam) == EN_CHANGE)
                applyIntervalRules(dialog);
            else if (id >= PasteIdBlend && id <= PasteIdSlide)
                applyExistingRules(dialog);
            else if (id == PasteIdAlign)
                alignToggled(dialog);
            else if (id == PasteIdEvents)
                applyEventRules(dialog);
        }
        return result;
    }
    catch (...)
    {
        // Exceptions stop here, since they must not pass through the Windows code that called the
        // procedure.
        return 0;
    }
}

RECT childRect(HWND dialog, int id)
{
    RECT r = {};
    ::GetWindowRect(::GetDlgItem(dialog, id), &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool pasteOn(int field)
{
    return g_pasteFields[field].value != 0;
}

} // namespace

bool IsPasteAdvancedShown()
{
    if (g_advanced < 0)
        g_advanced = CRegKey(nullptr, CRegKey::Read, CRegKey::User).GetDword("PasteAdvanced", 0) ? 1 : 0;
    return g_advanced != 0;
}

void LayoutPasteDialog(HWND dialog, bool advanced)
{
    // The buttons stand 2 dialog units right of the part that shows.
    RECT gap = {0, 0, 2, 0};
    ::MapDialogRect(dialog, &gap);
    // A hidden control still has its rectangle, so the group can serve as reference although the
    // short form hides it.
    const RECT reference = childRect(dialog, advanced ? IdExistingClips : IdRepetitionsGroup);
    for (const int id : {int(IDOK), int(IDCANCEL), int(IdHelp)})
    {
        const RECT r = childRect(dialog, id);
        ::SetWindowPos(::GetDlgItem(dialog, id), nullptr, reference.right + gap.right, r.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    char text[64] = {};
    ::GetDlgItemTextA(dialog, IdAdvanced, text, sizeof text);
    const size_t length = strlen(text);
    if (length >= 2)
    {
        // Only the last two characters of the caption change, so a caption ending in >> ends in <<
        // while the advanced part shows.
        text[length - 2] = advanced ? '<' : '>';
        text[length - 1] = advanced ? '<' : '>';
        ::SetDlgItemTextA(dialog, IdAdvanced, text);
    }
    for (const int id : kAdvancedIds)
        ::ShowWindow(::GetDlgItem(dialog, id), advanced ? SW_SHOW : SW_HIDE);

    // Right edge: OK's plus a caption button; bottom: the last control that
    // shows plus a caption button.
    const RECT ok = childRect(dialog, IDOK);
    const RECT last = childRect(dialog, advanced ? IdRepetitionsGroup : IdAdvanced);
    POINT corner = {ok.right + ::GetSystemMetrics(SM_CXSIZE), last.bottom + ::GetSystemMetrics(SM_CYSIZE)};
    ::ClientToScreen(dialog, &corner);
    RECT window = {};
    ::GetWindowRect(dialog, &window);
    // The corner is in screen coordinates by now, like the window's rectangle: a corner at x 520
    // and a left edge at 100 give a width of 420, left border included.
    int width = corner.x - window.left;
    int height = corner.y - window.top;
    int x = window.left, y = window.top;
    if (FrameWindow)
    {
        RECT client = {};
        ::GetClientRect(FrameWindow, &client);
        ::MapWindowPoints(FrameWindow, nullptr, reinterpret_cast<POINT*>(&client), 2);
        // If any edge would leave the frame's client area, the dialog is centred in it both ways;
        // otherwise it stays where it is.
        if (x < client.left || y < client.top || x + width > client.right || y + height > client.bottom)
        {
            x = client.left + (client.right - client.left - width) / 2;
            y = client.top + (client.bottom - client.top - height) / 2;
        }
    }
    ::SetWindowPos(dialog, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // The start field is not among the advanced controls, so the focus cannot stay on one that was
    // just hidden.
    FocusDialogField(dialog, IdStart);
}

bool RunPasteDialog(CSeq* song)
{
    CSeq* clip = ClipboardSong.song;
    g_song = song;
    g_pasteFields[FStart].value = song ? song->GetNow() : 0;
    // The table holds the track one-based, as the user sees it; GetPasteChoices takes the 1 off
    // again.
    g_pasteFields[FTrack].value = FirstClipboardTrack() + 1;
    long interval = ClipboardSong.lastEventTime;
    // Clipboard ticks are converted to the song's resolution: 960 ticks at 480 PPQ become 1920 at
    // 960 PPQ.
    if (song && clip && clip->GetPPQ() != song->GetPPQ())
        interval = MulDiv32(interval, song->GetPPQ(), clip->GetPPQ());
    g_unalignedInterval = interval;
    // These tests only switch kinds off; a kind the clipboard does have keeps the table's value.
    if (clipboardTrackCount() == 0)
        g_pasteFields[FEvents].value = 0;
    if (!ClipboardSong.hasTempoChanges)
        g_pasteFields[FTempos].value = 0;
    if (!ClipboardSong.hasMeterChanges)
        g_pasteFields[FMeters].value = 0;
    if (!clip || clip->GetMarkerMap()->GetLength() == 0)
        g_pasteFields[FMarkers].value = 0;
    if (pasteOn(PasteFAlign) && song)
        interval = MeasureRoundedLength(song, g_pasteFields[FStart].value, interval);
    g_pasteFields[FInterval].value = interval;
    const INT_PTR result = DoFieldDialog(FrameWindow, "Paste", g_pasteFields, PasteFieldCount, pasteProc);
    g_song = nullptr;
    return result == 1;
}

PasteChoices GetPasteChoices()
{
    PasteChoices c;
    c.start = static_cast<long>(g_pasteFields[FStart].value);
    c.track = static_cast<int>(g_pasteFields[FTrack].value) - 1;
    c.oneTrack = pasteOn(FOneTrack);
    c.repetitions = static_cast<int>(g_pasteFields[FRepetitions].value);
    c.interval = static_cast<long>(g_pasteFields[FInterval].value);
    c.intoExisting = pasteOn(FClips);
    c.events = pasteOn(FEvents);
    c.tempos = pasteOn(FTempos);
    c.meters = pasteOn(FMeters);
    c.markers = pasteOn(FMarkers);
    c.existing = static_cast<int>(g_pasteFields[FExisting].value);
    c.splitAudio = pasteOn(PasteFSplit);
    c.align = pasteOn(PasteFAlign);
    c.linkRepetitions = pasteOn(FLink);
    return c;
}

void FillPasteChoicesFromScript(const IScriptArgs& args)
{
    // One argument is not a field value and is left out of the count.
    const int values = args.GetCount() - 1;
    if (values != 10 && values != 13 && values != PasteFieldCount)
        ThrowQslArgCountError();
    // The script gives the internal track number: the table holds it
    // one-based, so its lower bound opens to 0 for the fill.
    g_pasteFields[FTrack].min = 0;
    try
    {
        FillFieldsFromArgs(args, g_pasteFields, values);
    }
    catch (...)
    {
        // The table is shared with the dialog, so the one-based lower bound must come back even
        // when the fill fails.
        g_pasteFields[FTrack].min = 1;
        throw;
    }
    g_pasteFields[FTrack].min = 1;
    // Script track 3 is held as 4 and comes out of GetPasteChoices as 3.
    g_pasteFields[FTrack].value += 1;
    // Fields the script did not give are set to 0, so that choices from an earlier dialog do not
    // leak into the scripted paste.
    if (values < 13)
    {
        g_pasteFields[FExisting].value = 0;
        g_pasteFields[PasteFSplit].value = 0;
        g_pasteFields[PasteFAlign].value = 0;
    }
    if (values < PasteFieldCount)
        g_pasteFields[FLink].value = 0;
}
