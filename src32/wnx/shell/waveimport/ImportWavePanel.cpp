/*
 * Runs the extra panel of the import's open dialog, which shows the selected file's facts and
 * plays it through MCI. The hook hands its messages to onMessage, and all state lies in the one
 * s_state: WM_INITDIALOG fills it, CDN_INITDONE puts dialogProc in front of the dialog's own
 * procedure, a new selection refreshes the fields, and WM_DESTROY undoes all this. A preview ends
 * through closePreview, which closes the MCI alias and resets the button.
 */
#include "src32/wnx/shell/waveimport/ImportWavePanel.h"

#include <commdlg.h>
#include <dlgs.h>
#include <mmsystem.h>

#include <string>

#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/waveimport/WaveFileInfo.h"
#include "src32/wnx/shell/waveimport/WaveImport.h"
#include "src32/wnx/shell/waveimport/WaveImportIds.h"
#include "src32/wnx/shell/waveimport/WavePaths.h"

namespace {

// One open dialog at a time: the import's dialog is modal.
struct PanelState
{
    HWND panel = nullptr;
    HWND dialog = nullptr;
    // The dialog's procedure from before the replacement; null means that it has not been
    // replaced.
    WNDPROC dialogProc = nullptr;
    WaveInfoTemplates templates;
    bool playing = false;
};
PanelState s_state;

std::string fieldText(HWND panel, int id)
{
    char text[256] = "";
    ::GetDlgItemTextA(panel, id, text, sizeof text);
    return text;
}

void setPlayText(UINT id)
{
    ::SetDlgItemTextA(s_state.panel, IDC_IMPORTWAVE_PLAY, LoadProgramString(id).c_str());
}

void closePreview()
{
    ::mciSendStringA("close wave", nullptr, 0, nullptr);
    setPlayText(IDS_WAVE_PLAY);
    s_state.playing = false;
}

std::string selectedPath(HWND dialog)
{
    char path[MAX_PATH] = "";
    // The returned length counts the terminating null and is negative on failure. A length above
    // the buffer's size means that the path did not fit, so it too gives an empty path.
    const LRESULT length = ::SendMessageA(dialog, CDM_GETFILEPATH, sizeof path, reinterpret_cast<LPARAM>(path));
    if (length <= 0 || length > static_cast<LRESULT>(sizeof path))
        return std::string();
    return path;
}

void onPlay(HWND panel)
{
    const std::string path = ShortOrLongPath(selectedPath(s_state.dialog).c_str());
    HWND list = ::GetDlgItem(s_state.dialog, lst2);
    ::SetFocus(list ? list : ::GetDlgItem(s_state.dialog, lst1));
    if (s_state.playing)
    {
        ::mciSendStringA("stop wave notify", nullptr, 0, panel);
        // The alias stays open here: the stop was sent with notify, so MM_MCINOTIFY follows, and
        // its handler closes the alias and resets the button's text.
        s_state.playing = false;
        return;
    }
    // Flag and text change before MCI is asked, so both failures below can undo them through
    // closePreview.
    s_state.playing = true;
    setPlayText(IDS_WAVE_STOP);
    if (::mciSendStringA(MciOpenWaveCommand(path).c_str(), nullptr, 0, nullptr) != 0)
    {
        closePreview();
        return;
    }
    if (::mciSendStringA("play wave notify", nullptr, 0, panel) != 0)
    {
        ErrorBoxId(IDS_WAVE_CANNOT_PLAY);
        closePreview();
    }
}

// The file dialog's own procedure, replaced while the panel lives: OK and
// Cancel end a preview first.
LRESULT CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A C++ exception must not leave a window procedure; after one, the message still goes on to
    // the dialog's own procedure.
    try
    {
        if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && s_state.playing)
            closePreview();
    }
    catch (...)
    {
    }
    return ::CallWindowProcA(s_state.dialogProc, dialog, message, wParam, lParam);
}

UINT_PTR onMessage(HWND panel, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        s_state = PanelState();
        s_state.panel = panel;
        // The system makes the panel a child of the open dialog, so the dialog to query and
        // subclass is its parent.
        s_state.dialog = ::GetParent(panel);
        // The fields' resource texts serve as templates, so they must be read before the two
        // fields below are blanked.
        s_state.templates.unknown = fieldText(panel, IDC_IMPORTWAVE_TAG);
        s_state.templates.attributes = fieldText(panel, IDC_IMPORTWAVE_ATTRIBUTES);
        s_state.templates.length = fieldText(panel, IDC_IMPORTWAVE_LENGTH);
        ::SetDlgItemTextA(panel, IDC_IMPORTWAVE_ATTRIBUTES, "");
        ::SetDlgItemTextA(panel, IDC_IMPORTWAVE_LENGTH, "");
        ::CheckDlgButton(panel, IDC_IMPORTWAVE_SPLIT, StereoSplit ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_IMPORTWAVE_SPLIT && HIWORD(wParam) == BN_CLICKED)
            StereoSplit = ::IsDlgButtonChecked(panel, IDC_IMPORTWAVE_SPLIT) == BST_CHECKED;
        else if (LOWORD(wParam) == IDC_IMPORTWAVE_PLAY && HIWORD(wParam) == BN_CLICKED)
            onPlay(panel);
        return 0;
    case WM_NOTIFY:
    {
        const OFNOTIFYA* notice = reinterpret_cast<const OFNOTIFYA*>(lParam);
        switch (notice->hdr.code)
        {
        case CDN_INITDONE:
            // Without this test a second notice would store dialogProc as its own predecessor, and
            // it would call itself without end.
            if (!s_state.dialogProc)
                s_state.dialogProc = reinterpret_cast<WNDPROC>(
                    ::SetWindowLongPtrA(s_state.dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(dialogProc)));
            break;
        case CDN_SELCHANGE:
        case CDN_TYPECHANGE:
            ShowWaveFileInfo(panel, selectedPath(s_state.dialog).c_str(), s_state.templates);
            break;
        default:
            break;
        }
        return 0;
    }
    // Comes when the file has played to its end as well as after a stop, so both ways close the
    // alias.
    case MM_MCINOTIFY:
        closePreview();
        return 0;
    case WM_DESTROY:
        if (s_state.playing)
            closePreview();
        // The old procedure goes back before the state is cleared, because dialogProc forwards
        // through s_state.dialogProc and would find null there.
        if (s_state.dialogProc)
            ::SetWindowLongPtrA(s_state.dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_state.dialogProc));
        s_state = PanelState();
        return 0;
    default:
        return 0;
    }
}

} // namespace

UINT_PTR CALLBACK ImportWavePanelHook(HWND panel, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        return onMessage(panel, message, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}

bool IsWavePreviewPlaying()
{
    return s_state.playing;
}
