// The printer that Print, Print Setup and the print preview use, kept for
// the whole run of the program: a DEVMODE and a DEVNAMES block (movable
// global memory), both null until the user chooses a printer, which means
// the default printer.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>


struct PrinterSettings
{
    HGLOBAL devMode = nullptr;
    HGLOBAL devNames = nullptr;
};

// The program's one pair.
PrinterSettings& RememberedPrinter();

// Frees both blocks: the default printer is used from then on.
void FreePrinterSettings();

// Makes the remembered printer fit the printers that Windows lists now (the
// [devices] section of WIN.INI): a printer no longer listed is dropped with
// a message, a port no longer listed gives way to the printer's first port,
// and the default flag follows the [windows] "device" entry.
void ValidatePrinterSettings();
