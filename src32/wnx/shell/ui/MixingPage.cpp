/*
 * Runs the property page that chooses how processed audio is written back, with its choices kept
 * in one static field table. CommonDlgHandler serves the dialog over that table; the page's own
 * procedure then proposes a free track pair and enables the controls that fit the mode.
 * GetMixingValues reads the table, not the controls of an open page.
 */
#include "src32/wnx/shell/ui/MixingPage.h"

#include <new>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/GenPropPage.h"

namespace {

// The page's class id, which is also its preset class.
const CLSID kMixingPageClsid = {0x0925B000, 0xE3F2, 0x11D0, {0x9A, 0x6E, 0x00, 0xA0, 0xC9, 0x0D, 0xA1, 0xEF}};

// These indexes must follow the row order of g_mixingFields, because the code below reaches the
// rows through them.
enum { FieldMode, FieldReturnTrack, FieldKeep, MixingPageFieldCount };

DialogField g_mixingFields[MixingPageFieldCount] = {{IdMixInPlace, Radio, 0, IdMixInPlace, IdMixSubmix},
                                          {IdMixReturnTrack, Track, 0, 0, 0},
                                          {IdMixKeepOriginal, Check, 0, 0, 0}};

// A track that is missing or holds no clips leaves its slot free.
bool IsFreeTrack(CSeq* song, int number)
{
    CTrack* track = nullptr;
    return !song || !song->GetTracks()->Lookup(number, &track) || !track || track->GetStreams()->GetCount() == 0;
}

// The return pair offered first: the lowest free pair of tracks.
void SelectFreePair(HWND page)
{
    // Stops at 254 because the pair's second track is i + 1. With clips on tracks 0 and 2 only,
    // the pairs 0-1, 1-2 and 2-3 fail and index 3 is selected. With no free pair the combo keeps
    // its selection.
    for (int i = 0; i < 255; ++i)
        if (IsFreeTrack(CurrentSeq, i) && IsFreeTrack(CurrentSeq, i + 1))
        {
            SendDlgItemMessageA(page, IdMixReturnTrack, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return;
        }
}

// The return track belongs to the submix; keeping the original makes no
// sense when the audio is processed in place.
void EnableMixingControls(HWND page)
{
    const BOOL submix = IsDlgButtonChecked(page, IdMixSubmix) == BST_CHECKED;
    EnableWindow(GetDlgItem(page, IdMixReturnLabel), submix);
    EnableWindow(GetDlgItem(page, IdMixReturnTrack), submix);
    HWND keep = GetDlgItem(page, IdMixKeepOriginal);
    if (IsDlgButtonChecked(page, IdMixInPlace) == BST_CHECKED)
    {
        CheckDlgButton(page, IdMixKeepOriginal, BST_UNCHECKED);
        EnableWindow(keep, FALSE);
    }
    else
    {
        // A disabled box means the mode was in place until now, so the stored choice comes back.
        // An enabled box is left alone, or switching between stereo tracks and submix would
        // discard the user's tick.
        if (!IsWindowEnabled(keep))
            CheckDlgButton(page, IdMixKeepOriginal, g_mixingFields[FieldKeep].value ? BST_CHECKED : BST_UNCHECKED);
        EnableWindow(keep, TRUE);
    }
}

INT_PTR CALLBACK MixingPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        // The common handler runs first, so a free pair, when found, replaces any return track it
        // selected.
        const INT_PTR result = CommonDlgHandler(page, message, wParam, lParam);
        SelectFreePair(page);
        EnableMixingControls(page);
        return result;
    }
    // The three radio ids are consecutive, 900 to 902, so one range test covers them.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= IdMixInPlace &&
        LOWORD(wParam) <= IdMixSubmix)
    {
        const INT_PTR result = CommonDlgHandler(page, message, wParam, lParam);
        EnableMixingControls(page);
        return result;
    }
    return CommonDlgHandler(page, message, wParam, lParam);
}

} // namespace

CGenPropPage* CreateMixingPage(HWND parent)
{
    return new (std::nothrow)
        CGenPropPage(kMixingPageClsid, parent, "MIXING", g_mixingFields, MixingPageFieldCount, MixingPageProc, -1);
}

MixingValues GetMixingValues()
{
    MixingValues values;
    values.mode = static_cast<int>(g_mixingFields[FieldMode].value);
    values.returnTrack = static_cast<int>(g_mixingFields[FieldReturnTrack].value);
    values.keepOriginal = g_mixingFields[FieldKeep].value ? 1 : 0;
    return values;
}

void ResetMixingValues()
{
    g_mixingFields[FieldMode].value = 0;
    g_mixingFields[FieldReturnTrack].value = 0;
    g_mixingFields[FieldKeep].value = 0;
}
