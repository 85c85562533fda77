/*
 * Keeps the one pair of printer blocks and brings the remembered names into line with WIN.INI.
 * Validation copies device, port and flags out of the locked block, compares them with the listed
 * entries, and builds a new names block only when the port or the default flag has to change. A
 * printer that is no longer listed loses both blocks. The shared pair owns its handles, so whoever
 * replaces one must store the new one there.
 */
#include "src32/wnx/shell/print/PrinterSettings.h"

#include <commdlg.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

PrinterSettings g_printer;

// The comma-separated items of a WIN.INI value, each without the blanks
// around it.
std::vector<std::string> Items(const char* text)
{
    std::vector<std::string> items;
    std::string item;
    for (const char* p = text;; ++p)
    {
        // The terminating null closes an item as a comma does: "a, b,,c" gives four items, the
        // third empty, and an empty text gives one empty item.
        if (*p == ',' || *p == 0)
        {
            const size_t first = item.find_first_not_of(" \t");
            const size_t last = item.find_last_not_of(" \t");
            items.push_back(first == std::string::npos ? std::string() : item.substr(first, last - first + 1));
            item.clear();
            if (*p == 0)
                break;
        }
        else
            item += *p;
    }
    return items;
}

bool Contains(const std::vector<std::string>& items, const char* text)
{
    for (const std::string& item : items)
        if (lstrcmpiA(item.c_str(), text) == 0)
            return true;
    return false;
}

// A DEVNAMES block of the three texts, with the given flags.
HGLOBAL MakeDevNames(const std::string& driver, const std::string& device, const std::string& port, WORD flags)
{
    const size_t header = sizeof(DEVNAMES);
    const size_t size = header + driver.size() + 1 + device.size() + 1 + port.size() + 1;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!block)
        return nullptr;
    auto* names = static_cast<DEVNAMES*>(::GlobalLock(block));
    char* base = reinterpret_cast<char*>(names);
    // Offsets count from the start of the block. With the 8-byte header, driver "winspool" lies at
    // 8, device "Laser" at 17 and the port at 23.
    WORD at = static_cast<WORD>(header);
    names->wDriverOffset = at;
    std::memcpy(base + at, driver.c_str(), driver.size() + 1);
    at = static_cast<WORD>(at + driver.size() + 1);
    names->wDeviceOffset = at;
    std::memcpy(base + at, device.c_str(), device.size() + 1);
    at = static_cast<WORD>(at + device.size() + 1);
    names->wOutputOffset = at;
    std::memcpy(base + at, port.c_str(), port.size() + 1);
    names->wDefault = flags;
    ::GlobalUnlock(block);
    return block;
}

} // namespace

PrinterSettings& RememberedPrinter() { return g_printer; }

void FreePrinterSettings()
{
    if (g_printer.devMode)
        ::GlobalFree(g_printer.devMode);
    if (g_printer.devNames)
        ::GlobalFree(g_printer.devNames);
    g_printer = PrinterSettings();
}

void ValidatePrinterSettings()
{
    if (!g_printer.devNames)
        return;
    const auto* names = static_cast<const DEVNAMES*>(::GlobalLock(g_printer.devNames));
    if (!names)
        return;
    const char* base = reinterpret_cast<const char*>(names);
    // Copied while the block is locked, because the pointers into it must not be used after the
    // unlock.
    const std::string device = base + names->wDeviceOffset;
    const std::string port = base + names->wOutputOffset;
    WORD flags = names->wDefault;
    ::GlobalUnlock(g_printer.devNames);

    // "driver,port[,port...]", as Windows keeps it.
    char listed[81] = "";
    ::GetProfileStringA("devices", device.c_str(), "", listed, sizeof listed);
    // An unlisted device yields the empty default, which has no comma. Passing this test also
    // means that there is a second item, so ports below is never empty.
    if (!std::strchr(listed, ','))
    {
        char text[320];
        std::snprintf(text, sizeof text, LoadProgramString(IDS_PRINTER_GONE).c_str(), device.c_str());
        ErrorBox(text);
        FreePrinterSettings();
        return;
    }
    const std::vector<std::string> items = Items(listed);
    const std::vector<std::string> ports(items.begin() + 1, items.end());
    bool rebuild = false;
    std::string usedPort = port;
    if (!Contains(ports, port.c_str()))
    {
        usedPort = ports.front();
        rebuild = true;
    }

    char defaultPrinter[256] = "";
    ::GetProfileStringA("windows", "device", "", defaultPrinter, sizeof defaultPrinter);
    const std::vector<std::string> defaults = Items(defaultPrinter);
    // Tests the port that will be written, not the old one, so the flag matches the rebuilt block.
    const bool isDefault = Contains(defaults, device.c_str()) && Contains(defaults, usedPort.c_str());
    if (isDefault != ((flags & DN_DEFAULTPRN) != 0))
    {
        flags ^= DN_DEFAULTPRN;
        rebuild = true;
    }
    if (!rebuild)
        return;
    // The old block is freed only once the new one exists; if the allocation fails, the old names
    // stay in use.
    if (HGLOBAL rebuilt = MakeDevNames(items.front(), device, usedPort, flags))
    {
        ::GlobalFree(g_printer.devNames);
        g_printer.devNames = rebuilt;
    }
}
