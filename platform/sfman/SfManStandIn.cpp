// A stand-in of the SoundFont manager library "SFMAN32.DLL" for the tests
// (never shipped or installed with the program). It exports "SFManager",
// which hands out the table declared in
// src32/wnx/effects/soundfont/SoundFontManagerApi.h.
//
// Calling convention: "SFManager" and every table entry are __stdcall
// (WINAPI), exported undecorated; each returns a 32-bit LONG, 0 for
// success.
//
// What the tests steer, through environment variables read when the
// library is loaded (devices, banks loaded before, version) or at each
// call (log, failures):
// - VLW_SFMAN_DEVICES: the device names separated by "|" (default one
//   device, "VLW Capture Synth").
// - VLW_SFMAN_VERSION: the one table version offered (default 0x10001).
// - VLW_SFMAN_PRELOAD: banks loaded before the program came, as
//   "bank=path|bank=path".
// - VLW_SFMAN_LOG: a file to which each call appends one line, "entry
//   name=value ...".
// - VLW_SFMAN_FAIL_<n>: entry n returns that number and does nothing.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "src32/wnx/effects/soundfont/SoundFontManagerApi.h"

namespace {

std::vector<std::string> g_devices;
std::map<int, std::string> g_banks;
DWORD g_version = kSoundFontManagerVersion;
bool g_open[8] = {};
WORD g_mode = 0;

// Error codes of a real manager's bank load.
const LONG kInvalidBank = 106;
const LONG kInvalidPath = 107;
const LONG kInvalidDevice = 113;

std::string Env(const char* name)
{
    char value[1024] = "";
    const DWORD length = ::GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t bar = text.find('|', start);
        const std::string part = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (!part.empty())
            parts.push_back(part);
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return parts;
}

void Log(const char* format, ...)
{
    const std::string path = Env("VLW_SFMAN_LOG");
    if (path.empty())
        return;
    char line[600];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (FILE* file = std::fopen(path.c_str(), "ab"))
    {
        std::fprintf(file, "%s\n", line);
        std::fclose(file);
    }
}

// The failure asked for entry n, or 0.
LONG Failure(int entry)
{
    const std::string value = Env(("VLW_SFMAN_FAIL_" + std::to_string(entry)).c_str());
    return value.empty() ? 0 : std::strtol(value.c_str(), nullptr, 0);
}

bool ValidDevice(WORD device)
{
    return device < g_devices.size() && device < sizeof g_open;
}

void Setup()
{
    const std::string names = Env("VLW_SFMAN_DEVICES");
    g_devices = names.empty() ? std::vector<std::string>{"VLW Capture Synth"} : Split(names);
    const std::string version = Env("VLW_SFMAN_VERSION");
    if (!version.empty())
        g_version = std::strtoul(version.c_str(), nullptr, 0);
    for (const std::string& entry : Split(Env("VLW_SFMAN_PRELOAD")))
    {
        const size_t equals = entry.find('=');
        if (equals != std::string::npos)
            g_banks[std::atoi(entry.substr(0, equals).c_str())] = entry.substr(equals + 1);
    }
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

LONG WINAPI Unused()
{
    return 0;
}

LONG WINAPI GetDeviceCount(WORD* count)
{
    Log("0");
    if (LONG failure = Failure(0))
        return failure;
    *count = static_cast<WORD>(g_devices.size());
    return 0;
}

LONG WINAPI GetDeviceCaps(WORD device, SoundFontCaps* caps)
{
    Log("1 dev=%u size=%u", device, caps ? caps->wSize : 0);
    if (LONG failure = Failure(1))
        return failure;
    if (!ValidDevice(device) || !caps || caps->wSize != kSoundFontCapsSize)
        return kInvalidDevice;
    std::memset(caps->reserved, 0, sizeof caps->reserved);
    lstrcpynA(caps->szName, g_devices[device].c_str(), sizeof caps->szName);
    return 0;
}

LONG WINAPI QueryDeviceUsable(WORD device)
{
    Log("3 dev=%u", device);
    if (LONG failure = Failure(3))
        return failure;
    return ValidDevice(device) ? 0 : kInvalidDevice;
}

LONG WINAPI OpenDevice(WORD device)
{
    Log("4 dev=%u", device);
    if (LONG failure = Failure(4))
        return failure;
    if (!ValidDevice(device))
        return kInvalidDevice;
    g_open[device] = true;
    return 0;
}

LONG WINAPI CloseDevice(WORD device)
{
    Log("5 dev=%u", device);
    if (LONG failure = Failure(5))
        return failure;
    if (!ValidDevice(device))
        return kInvalidDevice;
    g_open[device] = false;
    return 0;
}

LONG WINAPI QueryBankLoaded(WORD device, WORD* bank)
{
    if (LONG failure = Failure(6))
        return failure;
    if (!ValidDevice(device) || !bank)
        return kInvalidDevice;
    return g_banks.count(*bank) ? 0 : -1;
}

LONG WINAPI SetEmulation(WORD device, WORD mode)
{
    Log("10 dev=%u mode=%u", device, mode);
    if (LONG failure = Failure(10))
        return failure;
    g_mode = mode;
    return ValidDevice(device) ? 0 : kInvalidDevice;
}

LONG WINAPI LoadBank(WORD device, SoundFontBankRecord* bank, SoundFontTextRecord* path)
{
    Log("11 dev=%u bank=%u zero=%u size=%lu path=%s", device, bank ? bank->wBank : 0, bank ? bank->wPatch : 0,
        path ? path->dwSize : 0UL, path && path->pszText ? path->pszText : "");
    if (LONG failure = Failure(11))
        return failure;
    if (!ValidDevice(device) || !g_open[device])
        return kInvalidDevice;
    if (!bank || bank->wBank > 127)
        return kInvalidBank;
    if (!path || !path->pszText || ::GetFileAttributesA(path->pszText) == INVALID_FILE_ATTRIBUTES)
        return kInvalidPath;
    g_banks[bank->wBank] = path->pszText;
    return 0;
}

LONG WINAPI GetBankPath(WORD device, SoundFontBankRecord* bank, SoundFontTextRecord* path)
{
    Log("13 dev=%u bank=%u size=%lu", device, bank ? bank->wBank : 0, path ? path->dwSize : 0UL);
    if (LONG failure = Failure(13))
        return failure;
    if (!ValidDevice(device) || !bank || !path || !path->pszText)
        return kInvalidDevice;
    const auto found = g_banks.find(bank->wBank);
    if (found == g_banks.end())
        return kInvalidBank;
    // As a manager may: the buffer is filled up to its size, and a path that
    // fills it gets no terminator.
    std::strncpy(path->pszText, found->second.c_str(), path->dwSize);
    return 0;
}

LONG WINAPI UnloadBank(WORD device, SoundFontBankRecord* bank)
{
    if (LONG failure = Failure(14))
        return failure;
    if (!ValidDevice(device) || !bank)
        return kInvalidDevice;
    if (g_banks.erase(bank->wBank))
        Log("14 dev=%u bank=%u", device, bank->wBank);
    return 0;
}

// Patches 0 to 7 of a loaded bank have names: the file's base name and the
// patch number ("Strings 3"); the others have none.
LONG WINAPI GetPresetName(WORD device, SoundFontBankRecord* preset, SoundFontTextRecord* name)
{
    if (LONG failure = Failure(16))
        return failure;
    if (!ValidDevice(device) || !preset || !name || !name->pszText)
        return kInvalidDevice;
    name->dwLength = 0;
    const auto found = g_banks.find(preset->wBank);
    if (found == g_banks.end() || preset->wPatch > 7)
        return 0;
    const std::string text = BaseName(found->second) + " " + std::to_string(preset->wPatch);
    lstrcpynA(name->pszText, text.c_str(), static_cast<int>(name->dwSize));
    name->dwLength = static_cast<DWORD>(std::strlen(name->pszText) + 1);
    return 0;
}

SoundFontManagerTable g_table = {GetDeviceCount, GetDeviceCaps, Unused,         QueryDeviceUsable, OpenDevice,
                                 CloseDevice,    QueryBankLoaded, Unused,       Unused,            Unused,
                                 SetEmulation,   LoadBank,       Unused,         GetBankPath,       UnloadBank,
                                 Unused,         GetPresetName};

} // namespace

extern "C" __declspec(dllexport) LONG WINAPI SFManager(DWORD version, SoundFontManagerTable** table)
{
    Log("SFManager version=0x%lx", static_cast<unsigned long>(version));
    if (!table || version != g_version)
        return 1;
    *table = &g_table;
    return 0;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        Setup();
    return TRUE;
}
