/*
 * Installs and removes a PostScript printer for a test, builds the DEVNAMES block that names it,
 * and collects what it printed. InstallPrinter and ForgetOutput both take the mutex and keep it
 * after they return; RemovePrinter releases it. ReadOutput may fall back on the newest job in the
 * spool folder, so a stale job can pass for fresh output unless ForgetOutput ran before printing.
 */
#include "src32/wnx/shell/tests/print/TestPrinter.h"

#include <winspool.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/printer/PostScriptPrinter.h"

namespace printtest {

namespace {

// The PPD's text, written to a file for the spooler to copy.
const char kPpd[] =
#include "src32/wnx/shell/tests/print/TestPrinterPpd.inc"
    ;

// The spooler's turn: a mutex named in the prefix, so every test process
// of the run sees the same one. A mutex whose holder ended unreleased is
// handed on abandoned, which is as good as released here.
HANDLE g_spoolerTurn = nullptr;
bool g_holdingTurn = false;

void TakeSpoolerTurn()
{
    // A Win32 mutex counts repeated waits by its owner and wants as many releases. Returning early
    // keeps the count at one, so a single RemovePrinter undoes both InstallPrinter and
    // ForgetOutput.
    if (g_holdingTurn)
        return;
    if (!g_spoolerTurn)
        g_spoolerTurn = ::CreateMutexA(nullptr, FALSE, "vlw-tests-print-spooler");
    if (g_spoolerTurn)
        g_holdingTurn = ::WaitForSingleObject(g_spoolerTurn, INFINITE) != WAIT_FAILED;
}

void GiveSpoolerTurnBack()
{
    // Only the thread that took a mutex can release it, so install and remove belong on one
    // thread.
    if (g_holdingTurn)
        ::ReleaseMutex(g_spoolerTurn);
    g_holdingTurn = false;
}

} // namespace

bool InstallPrinter(const std::string& name, const std::string& port)
{
    TakeSpoolerTurn();
    const std::string ppd = port + ".ppd";
    // The temporary stream closes at the end of this statement, so the PPD is complete on disk
    // before its path is passed on.
    std::ofstream(ppd, std::ios::binary) << kPpd;
    return psprinter::AddPostScriptPrinter(name, port, ppd);
}

void RemovePrinter(const std::string& name)
{
    // The printer goes first, as a driver still in use by a printer cannot be deleted.
    psprinter::DeletePrinterNamed(name);
    ::DeletePrinterDriverExA(nullptr, nullptr, const_cast<char*>(name.c_str()), DPD_DELETE_UNUSED_FILES, 0);
    GiveSpoolerTurnBack();
}

HGLOBAL DevNamesFor(const std::string& name, const std::string& port)
{
    const char* texts[3] = {"winspool", name.c_str(), port.c_str()};
    size_t size = sizeof(DEVNAMES);
    for (const char* text : texts)
        size += std::strlen(text) + 1;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* names = static_cast<DEVNAMES*>(::GlobalLock(block));
    char* base = reinterpret_cast<char*>(names);
    // Offsets count from the start of the block: with name "P" and port "C:\a.ps" they are 8, 17
    // and 19, in a block of 27 bytes.
    WORD at = sizeof(DEVNAMES);
    WORD* offsets[3] = {&names->wDriverOffset, &names->wDeviceOffset, &names->wOutputOffset};
    for (int i = 0; i < 3; ++i)
    {
        *offsets[i] = at;
        std::strcpy(base + at, texts[i]);
        at = static_cast<WORD>(at + std::strlen(texts[i]) + 1);
    }
    ::GlobalUnlock(block);
    return block;
}

namespace {

std::string SpoolFolder()
{
    char system[MAX_PATH] = "";
    ::GetSystemDirectoryA(system, sizeof system);
    return std::string(system) + "\\spool\\PRINTERS";
}

std::string NewestSpoolFile()
{
    std::string newest;
    FILETIME newestTime = {};
    WIN32_FIND_DATAA data;
    HANDLE find = ::FindFirstFileA((SpoolFolder() + "\\*.SPL").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return newest;
    do
        if (newest.empty() || ::CompareFileTime(&data.ftLastWriteTime, &newestTime) > 0)
        {
            newest = SpoolFolder() + "\\" + data.cFileName;
            newestTime = data.ftLastWriteTime;
        }
    while (::FindNextFileA(find, &data));
    ::FindClose(find);
    return newest;
}

} // namespace

std::string ReadOutput(const std::string& port)
{
    if (::GetFileAttributesA(port.c_str()) == INVALID_FILE_ATTRIBUTES)
    {
        const std::string job = NewestSpoolFile();
        // The job is deleted only once copied; later calls then find the port's file.
        if (!job.empty() && ::CopyFileA(job.c_str(), port.c_str(), FALSE))
            ::DeleteFileA(job.c_str());
    }
    std::ifstream file(port, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void ForgetOutput(const std::string& port)
{
    TakeSpoolerTurn();
    ::DeleteFileA(port.c_str());
    WIN32_FIND_DATAA data;
    HANDLE find = ::FindFirstFileA((SpoolFolder() + "\\*.SPL").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do
        ::DeleteFileA((SpoolFolder() + "\\" + data.cFileName).c_str());
    while (::FindNextFileA(find, &data));
    ::FindClose(find);
}

} // namespace printtest
