// The "FadeEnvelope" dialog of Fade/Envelope and Crossfade: a list of
// built-in shapes and the envelope control over the points.
#include "src32/wnx/edit/audio/CmdAudFade.h"

#include "src32/wnx/edit/audio/AudioIds.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/EnvelopeControl.h"
#include "util/strings/ResourceStrings.h"

namespace {

// What the dialog's handlers need from RunFadeDialog. It and the array it points to live on that
// function's stack, so neither may be used once the dialog has closed.
struct FadeSession
{
    FadeDialogKind kind;
    CPointArray* points;
};
// Set only while RunFadeDialog shows its dialog; the handlers use it without a null check.
FadeSession* g_session = nullptr;

void FillPoints(CPointArray* points, int stockIndex)
{
    // Emptied first, so that no point of the earlier shape stays among the new ones.
    points->Flush();
    for (const POINT& point : FadePointsFromShape(stockIndex))
        points->Add(point);
}

void OnInit(HWND dialog)
{
    if (g_session->kind == FadeKindCrossfade)
        SetWindowTextA(dialog, LoadStringPtr(g_hInstance, IDS_AUDCMD_CROSSFADE_NAME));
    HWND combo = GetDlgItem(dialog, IDC_AUDCMD_FADE_NAME);
    int count = 0;
    const FadeShape* shapes = GetFadeShapes(g_session->kind, &count);
    const int inUse = GetFadeShapeInUse(g_session->kind);
    for (int i = 0; i < count; ++i)
    {
        // The item data carries the stock index because an item's position says nothing of it: the
        // crossfade list's first shape has stock index 5.
        const LRESULT item =
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadStringPtr(g_hInstance, shapes[i].nameId)));
        SendMessageA(combo, CB_SETITEMDATA, item, shapes[i].stockIndex);
        if (shapes[i].stockIndex == inUse)
            SendMessageA(combo, CB_SETCURSEL, item, 0);
    }
    // The points were filled before the dialog opened. CB_SETCURSEL sends no CBN_SELCHANGE, so
    // selecting the shape above does not load them again.
    g_session->points->CreateEnvCtl(dialog, IDC_AUDCMD_FADE_ENVELOPE);
}

// Serves both a new choice and the reset button: either way the chosen shape's points replace
// whatever the user has drawn.
void OnShape(HWND dialog)
{
    HWND combo = GetDlgItem(dialog, IDC_AUDCMD_FADE_NAME);
    const LRESULT item = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (item == CB_ERR)
        return;
    const int stockIndex = static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, item, 0));
    // Remembered at once, so the choice stays for the next dialog even when this one is cancelled.
    SetFadeShapeInUse(g_session->kind, stockIndex);
    FillPoints(g_session->points, stockIndex);
    g_session->points->Refresh();
}

INT_PTR CALLBACK FadeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A C++ exception must not pass through the Windows code that calls this procedure; it ends
    // here as an unhandled message.
    try
    {
        if (message == WM_INITDIALOG)
        {
            const INT_PTR result = CommonDlgHandler(dialog, message, wParam, lParam);
            OnInit(dialog);
            return result;
        }
        if (message == WM_COMMAND &&
            ((LOWORD(wParam) == IDC_AUDCMD_FADE_NAME && HIWORD(wParam) == CBN_SELCHANGE) ||
             LOWORD(wParam) == IDC_AUDCMD_FADE_RESET))
        {
            OnShape(dialog);
            return TRUE;
        }
        return CommonDlgHandler(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        return FALSE;
    }
}

} // namespace

bool RunFadeDialog(FadeDialogKind kind, std::vector<POINT>* points)
{
    CPointArray array(0, 10000, false, kind == FadeKindCrossfade);
    FillPoints(&array, GetFadeShapeInUse(kind));
    FadeSession session{kind, &array};
    // The outer session is put back afterwards, so one run inside another leaves the first one's
    // pointer intact.
    FadeSession* outer = g_session;
    g_session = &session;
    DialogField none = {0, Custom, 0, 0, 0};
    const INT_PTR result = DoFieldDialog(FrameWindow, "FadeEnvelope", &none, 0, FadeProc);
    g_session = outer;
    // Any result but 1 leaves the caller's points untouched.
    if (result != 1)
        return false;
    points->clear();
    for (int i = 0; i < array.GetCount(); ++i)
        points->push_back(array.GetAt(i));
    return true;
}
