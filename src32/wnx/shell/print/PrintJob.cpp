/*
 * Runs one print job from the print dialog to the spooler. PrintJob stores the dialog's printer
 * handles back into the remembered settings, turns the copy choice into passes over the range and
 * copies per page, and lets the view's callback prepare and draw each page through PrintPage.
 * Messages are pumped between pages, copies and bands, so a Cancel becomes SP_APPABORT and unwinds
 * the loops. The remembered DEVMODE is shared state: its copy count changes during the job and is
 * put back to 1 at the end.
 */
#include "src32/wnx/shell/print/PrintJob.h"

#include <commdlg.h>
#include <cderr.h>

#include <algorithm>
#include <string>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/print/PrintIds.h"
#include "src32/wnx/shell/print/PrintStatus.h"
#include "src32/wnx/shell/print/PrinterSettings.h"
#include "src32/wnx/shell/print/PrintingDialog.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

// Cleared by PrintJob before its dialog opens and returned by it afterwards, even if the print
// dialog is then cancelled or the job fails.
bool g_setupConfirmed = false;

// The Print Setup dialog opened from the print dialog: its OK renames the
// print dialog's Cancel, since the choice is kept whatever follows.
UINT_PTR CALLBACK SetupHook(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // An exception must not travel through the Windows dialog code that calls this hook.
    try
    {
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
        {
            ::SetDlgItemTextA(::GetParent(dialog), IDCANCEL, LoadProgramString(IDS_PRINT_CLOSE).c_str());
            g_setupConfirmed = true;
        }
    }
    catch (...)
    {
        ::OutputDebugStringA("NORVBRIX: the print setup hook failed\n");
    }
    // Zero passes the message on to the dialog's own handling, so OK still does its normal work.
    return 0;
}

struct PrinterNames
{
    std::string driver, device, port;
};

// DEVNAMES holds offsets from its own start, so each name is found by adding one to the block's
// address. The strings are copied before the block is unlocked; a null handle gives three empty
// names.
PrinterNames NamesOf(HGLOBAL devNames)
{
    PrinterNames names;
    if (const auto* block = static_cast<const DEVNAMES*>(devNames ? ::GlobalLock(devNames) : nullptr))
    {
        const char* base = reinterpret_cast<const char*>(block);
        names.driver = base + block->wDriverOffset;
        names.device = base + block->wDeviceOffset;
        names.port = base + block->wOutputOffset;
        ::GlobalUnlock(devNames);
    }
    return names;
}

// How many copies of a page the driver makes itself, asked of winspool
// (never of a library named by the settings); 1 when it cannot tell.
int DeviceCopies(const PrinterNames& names, HGLOBAL devMode)
{
    auto* mode = static_cast<DEVMODEA*>(::GlobalLock(devMode));
    if (!mode)
        return 1;
    const int copies = ::DeviceCapabilitiesA(names.device.c_str(), names.port.c_str(), DC_COPIES, nullptr, mode);
    ::GlobalUnlock(devMode);
    // DeviceCapabilities answers -1 on failure, which counts here as one copy at a time.
    return copies == -1 ? 1 : copies;
}

// Sets the DEVMODE's copy count; true when it changed.
bool SetDeviceCopies(HGLOBAL devMode, int copies)
{
    auto* mode = static_cast<DEVMODEA*>(devMode ? ::GlobalLock(devMode) : nullptr);
    if (!mode)
        return false;
    const bool changed = mode->dmCopies != copies;
    mode->dmCopies = static_cast<short>(copies);
    // The driver heeds dmCopies only when this flag marks the field as set.
    mode->dmFields |= DM_COPIES;
    ::GlobalUnlock(devMode);
    return changed;
}

// Makes the driver use a new copy count. It must run between pages, before StartPage, and the
// context is reset only if the count differs from the last one, so equal batches cost nothing.
void ResetCopies(HDC dc, HGLOBAL devMode, int copies)
{
    if (!SetDeviceCopies(devMode, copies))
        return;
    if (auto* mode = static_cast<DEVMODEA*>(::GlobalLock(devMode)))
    {
        ::ResetDCA(dc, mode);
        ::GlobalUnlock(devMode);
    }
}

bool HasBanding(HDC dc)
{
    // QUERYESCSUPPORT takes the number of the escape in question through a pointer, hence the
    // local variable.
    int escape = NEXTBAND;
    return ::Escape(dc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr) > 0;
}

// One page: drawn band by band where the driver bands (its empty band ends
// the page, so no EndPage follows), else drawn whole and ended.
int PrintPage(HDC dc, PrintCallback callback, int page, PrintInfo* info)
{
    int result = ::StartPage(dc);
    if (result <= 0)
        return result;
    if (HasBanding(dc))
    {
        for (;;)
        {
            RECT band = {};
            result = ::Escape(dc, NEXTBAND, 0, nullptr, &band);
            // An empty band after the last one leaves result positive, so the caller carries on
            // with the next copy or page; zero or less is passed up as the error.
            if (result <= 0 || ::IsRectEmpty(&band))
                return result;
            callback(PrintDraw, page, dc, info);
            // Pumping after each band lets a Cancel take effect in the middle of a slow page.
            if (!PumpPrintJobMessages())
                return SP_APPABORT;
        }
    }
    callback(PrintDraw, page, dc, info);
    return ::EndPage(dc);
}

// SP_APPABORT lands in the default case, so a cancelled job shows no error box. A general error
// can also be the echo of a Cancel, which is why that case asks first.
void ReportPrintResult(int result)
{
    switch (result)
    {
    case SP_OUTOFMEMORY:
        ErrorBoxId(IDS_OUT_OF_MEMORY);
        break;
    case SP_OUTOFDISK:
        ErrorBoxId(IDS_PRINT_DISK_FULL);
        break;
    case SP_ERROR:
        if (!PrintCancelled())
            ErrorBoxId(IDS_PRINT_GENERAL_ERROR);
        break;
    default:
        break;
    }
}

} // namespace

bool PrintView(PrintCallback callback)
{
    return PrintJob(callback, 0);
}

bool PrintJob(PrintCallback callback, int page)
{
    // A command that reaches the program while it prints (its messages are
    // handled between pages) starts no second job.
    if (PrintJobRunning())
    {
        ::MessageBeep(0);
        return false;
    }
    // Owning the dialog by the frame's last active popup keeps it in front of a window that is
    // already open over the frame.
    HWND owner = FrameWindow ? ::GetLastActivePopup(FrameWindow) : nullptr;
    ValidatePrinterSettings();
    PrinterSettings& printer = RememberedPrinter();
    g_setupConfirmed = false;

    PRINTDLGA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.hDevMode = printer.devMode;
    dialog.hDevNames = printer.devNames;
    dialog.Flags = PD_RETURNDC | PD_NOSELECTION | PD_HIDEPRINTTOFILE | PD_ENABLESETUPHOOK;
    dialog.lpfnSetupHook = SetupHook;
    // PrintView passes 0, which is proposed as page 1.
    dialog.nFromPage = dialog.nToPage = static_cast<WORD>(std::max(page, 1));
    dialog.nMinPage = 1;
    dialog.nMaxPage = 999;
    dialog.nCopies = 1;
    const BOOL chosen = ::PrintDlgA(&dialog);
    // Stored back even after a Cancel, because the dialog may have replaced the memory blocks and
    // the old handles would then be stale.
    printer.devMode = dialog.hDevMode;
    printer.devNames = dialog.hDevNames;
    if (!chosen)
    {
        // A plain Cancel leaves the extended error at zero, so it passes silently.
        if (::CommDlgExtendedError() == PDERR_NODEFAULTPRN)
            ErrorBoxId(IDS_NO_PRINTER);
        return g_setupConfirmed;
    }
    HDC dc = dialog.hDC;

    int first = 1, last = 999;
    if (dialog.Flags & PD_PAGENUMS)
    {
        first = dialog.nFromPage;
        // A reversed range shrinks to its first page: from 5 to 3 prints page 5.
        last = std::max(dialog.nFromPage, dialog.nToPage);
    }
    const int copies = std::max<int>(1, dialog.nCopies);
    // Collation repeats the whole range, so it matters only with several copies of several pages.
    // Three copies of pages 1 to 4 give 3 passes with 1 copy per page when collated, else 1 pass
    // with 3 copies per page.
    const bool collated = (dialog.Flags & PD_COLLATE) && copies > 1 && last > first;
    const int passes = collated ? copies : 1;
    const int copiesPerPage = collated ? 1 : copies;
    const PrinterNames names = NamesOf(printer.devNames);
    const int deviceMax = copiesPerPage > 1 && printer.devMode ? DeviceCopies(names, printer.devMode) : 1;

    std::string title = GetSongDisplayTitle();
    char status[kPrintStatusSize];
    FormatPrintStatus(status, sizeof status, LoadProgramString(IDS_PRINT_NOW_PRINTING).c_str(), title.c_str(),
                      names.device.c_str(), names.driver.c_str(), names.port.c_str());

    if (owner)
        ::EnableWindow(owner, FALSE);
    OpenPrintingDialog(owner, status);
    ::SetAbortProc(dc, PrintAbortProc);
    DOCINFOA document = {};
    document.cbSize = sizeof document;
    document.lpszDocName = kFrameCaption;
    int result = ::StartDocA(dc, &document);
    if (result > 0)
    {
        PrintInfo info = {};
        FillPrintInfo(dc, &info);
        // A false answer skips the pages and the matching PrintEnd as well.
        if (callback(PrintBegin, 0, dc, &info))
        {
            for (int copy = 1; copy <= passes && result > 0; ++copy)
            {
                for (int p = first; result > 0 && p <= last; ++p)
                {
                    // The driver need not call the abort procedure: the
                    // program's messages are handled here between pages, so
                    // that it repaints and a Cancel stops the job.
                    if (!PumpPrintJobMessages())
                    {
                        result = SP_APPABORT;
                        break;
                    }
                    // The normal end of a document when the range runs to 999. The result stays
                    // positive, so a further collated pass starts again at the first page.
                    if (!callback(PrintPrepare, p, dc, &info))
                        break;
                    int done = 0;
                    while (done < copiesPerPage && result > 0)
                    {
                        // Each batch is added to done until copiesPerPage is reached. With done at
                        // 2, a batch of 2 is announced as copies 3 to 4.
                        const int batch = NextCopyBatch(copiesPerPage - done, deviceMax);
                        if (printer.devMode)
                            ResetCopies(dc, printer.devMode, batch);
                        if (collated)
                            FormatPrintStatus(status, sizeof status, LoadProgramString(IDS_PRINT_COLLATED).c_str(),
                                              p, copy, title.c_str(), names.device.c_str(), names.driver.c_str(),
                                              names.port.c_str());
                        else if (copiesPerPage == 1)
                            FormatPrintStatus(status, sizeof status, LoadProgramString(IDS_PRINT_PAGE).c_str(), p,
                                              title.c_str(), names.device.c_str(), names.driver.c_str(),
                                              names.port.c_str());
                        else if (batch == 1)
                            FormatPrintStatus(status, sizeof status,
                                              LoadProgramString(IDS_PRINT_UNCOLLATED_ONE).c_str(), p, done + 1,
                                              title.c_str(), names.device.c_str(), names.driver.c_str(),
                                              names.port.c_str());
                        else
                            FormatPrintStatus(status, sizeof status,
                                              LoadProgramString(IDS_PRINT_UNCOLLATED_BATCH).c_str(), p, done + 1,
                                              done + batch, title.c_str(), names.device.c_str(),
                                              names.driver.c_str(), names.port.c_str());
                        // The message carries no text: status was handed over when the dialog
                        // opened and has just been rewritten in place.
                        if (PrintingDialogWindow())
                            ::SendMessageA(PrintingDialogWindow(), WM_PRINTING_STATUS, 0, 0);
                        if (!PumpPrintJobMessages())
                        {
                            result = SP_APPABORT;
                            break;
                        }
                        result = PrintPage(dc, callback, p, &info);
                        done += batch;
                        // A Cancel seen while drawing overrides even a successful page and stops
                        // all three loops.
                        if (PrintCancelled())
                            result = SP_APPABORT;
                    }
                }
            }
            // Reached after a failed or cancelled job too, so each accepted PrintBegin gets its
            // PrintEnd.
            callback(PrintEnd, 0, dc, &info);
        }
    }
    // A cancelled job is aborted (the spooler drops it), wherever the
    // Cancel was seen.
    if (PrintCancelled())
        ::AbortDoc(dc);
    else
        ::EndDoc(dc);
    ::DeleteDC(dc);
    ClosePrintingDialog();
    ReportPrintResult(result);
    // Otherwise the last batch's count would stay in the remembered DEVMODE and be used by the
    // next dialog or context made from it.
    SetDeviceCopies(printer.devMode, 1);
    return g_setupConfirmed;
}
