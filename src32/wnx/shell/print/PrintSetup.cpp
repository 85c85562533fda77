/*
 * Runs the Windows set-up dialog over the remembered printer. The blocks are validated first, lent
 * to the dialog, and stored back even after Cancel, as the old handles may no longer be valid.
 */
#include "src32/wnx/shell/print/PrintSetup.h"

#include <commdlg.h>
#include <cderr.h>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/print/PrinterSettings.h"

bool PrintSetup(HWND owner)
{
    ValidatePrinterSettings();
    PrinterSettings& printer = RememberedPrinter();
    PRINTDLGA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.hDevMode = printer.devMode;
    dialog.hDevNames = printer.devNames;
    dialog.Flags = PD_PRINTSETUP;
    const BOOL chosen = ::PrintDlgA(&dialog);
    // The dialog may have replaced either block, whatever the answer.
    printer.devMode = dialog.hDevMode;
    printer.devNames = dialog.hDevNames;
    // A plain Cancel gives 0 here and stays silent.
    if (!chosen && ::CommDlgExtendedError() == PDERR_NODEFAULTPRN)
        ErrorBoxId(IDS_NO_PRINTER);
    return chosen != FALSE;
}
