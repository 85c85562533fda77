// vlwprinter.exe: gives a Wine prefix a PostScript printer whose port is a
// file, so that what a program prints there lands in that file. Wine's
// PostScript driver draws the pages after the PPD it is given; the spooler
// writes each job to the port, replacing what the file held. The printer
// becomes the prefix's default where the prefix has none (or names one that
// is gone), so that a program's print dialogs and print preview find it.
// tools/wine/prepare-program.sh runs it in the prefix a person runs the
// programs in.
// Usage: vlwprinter.exe NAME PORT PPD   (PORT and PPD as paths of the prefix)
// Exit code 0 when the printer is there with that port, 1 otherwise (with
// the reason on the error output).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <string>

#include "platform/printer/PostScriptPrinter.h"

namespace {

int Fail(const char* what, const std::string& name)
{
    std::fprintf(stderr, "vlwprinter: %s \"%s\" (error %lu)\n", what, name.c_str(), ::GetLastError());
    return 1;
}

// The printer of that name, when the prefix has one.
bool PrinterExists(const std::string& name)
{
    HANDLE printer = nullptr;
    if (!::OpenPrinterA(const_cast<char*>(name.c_str()), &printer, nullptr))
        return false;
    ::ClosePrinter(printer);
    return true;
}

// Whether the prefix's default printer is one it has.
bool HasDefaultPrinter()
{
    char name[512] = "";
    DWORD size = sizeof name;
    return ::GetDefaultPrinterA(name, &size) && name[0] && PrinterExists(name);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: vlwprinter.exe NAME PORT PPD\n");
        return 2;
    }
    const std::string name = argv[1], port = argv[2], ppd = argv[3];
    // A printer of an earlier preparation is made again, with this port.
    psprinter::DeletePrinterNamed(name);
    if (!psprinter::AddPostScriptPrinter(name, port, ppd))
        return Fail("the spooler refused the printer", name);
    if (!HasDefaultPrinter() && !::SetDefaultPrinterA(name.c_str()))
        return Fail("could not make the default printer", name);
    return 0;
}
