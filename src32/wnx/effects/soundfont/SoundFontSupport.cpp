/*
 * Drives a SoundFont synthesizer through the function table of a manager library loaded at run
 * time. InitSoundFontSupport obtains the table, then pairs a MIDI output port with a device and
 * opens it; the library can stay loaded with no device open, so the public calls that use the
 * device check SupportOn first. Banks found in the device at opening are kept in g_deviceBanks and
 * loaded back just before it closes, so the song's banks must be unloaded ahead of that. Loading a
 * song resolves its bank files, loads them and rebuilds one instrument whose patch names are read
 * back from the device.
 */
#include "src32/wnx/effects/soundfont/SoundFontSupport.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/InstrumentSet.h"
#include "seqeng/model/instruments/NameListSet.h"
#include "seqeng/model/instruments/RealNameList.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/effects/soundfont/SoundFontIds.h"
#include "src32/wnx/effects/soundfont/SoundFontManagerApi.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/program/FrameServices.h"
#include "src32/wnx/shell/program/EffectsServices.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/RegKey.h"

namespace {

const char kInstrumentName[] = "SoundFont Device";
// No real index can equal this mark: the device count is a WORD, so the search in
// FindSoundFontDevice reaches 65534 at most.
const WORD kNoDevice = 0xFFFF;
// Bank 0 stays outside the range, so the loops here never query, load or unload it.
const int kFirstBank = 1;
const int kLastBank = 127;
const int kPatches = 128;
// The path buffer of the manager's records.
const int kPathBuffer = 260;
const int kNameBuffer = 256;

std::string g_libraryPath;
HMODULE g_library = nullptr;
// Set from the loaded library's entry point, so ReleaseLibrary clears it together with g_library.
SoundFontManagerTable* g_table = nullptr;
WORD g_deviceCount = 0;
int g_port = -1;
WORD g_device = kNoDevice;
// Banks another program had loaded in the device before it was opened:
// bank -> file, loaded again when the device is closed.
std::map<WORD, std::string> g_deviceBanks;

// Both halves are needed: the table remains set while no device is open, for instance when no port
// name matched.
bool SupportOn()
{
    return g_table && g_device != kNoDevice;
}

// Folds only A to Z, so the result does not depend on the locale and bytes above 127 must match
// exactly. Strings of different length differ at the shorter one's terminator, which ends the loop
// before either is read past its end.
bool EqualIgnoringAsciiCase(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
        if (!x)
            return true;
    }
}

bool FileExists(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool BankLoaded(int bank)
{
    WORD asked = static_cast<WORD>(bank);
    // The bank number goes in by address and is compared afterwards, so an answer about another
    // bank does not count as loaded.
    return g_table->QueryBankLoaded(g_device, &asked) == 0 && asked == bank;
}

// size is what the record says of the path: its length + 1, or the
// manager's buffer size when restoring; the buffer holds at least that.
LONG LoadIntoDevice(const std::string& path, int bank, DWORD size)
{
    // The record takes a pointer to writable characters, hence the copy. A path of 12 characters
    // gets 13 bytes when size is 13, and 260 bytes, padded with zeros, when size is 260.
    std::vector<char> buffer(path.begin(), path.end());
    buffer.resize(std::max<size_t>(buffer.size() + 1, size), '\0');
    SoundFontBankRecord record = {static_cast<WORD>(bank), 0};
    SoundFontTextRecord text = {size, buffer.data(), 0};
    return g_table->LoadBank(g_device, &record, &text);
}

void RememberDeviceBanks()
{
    g_deviceBanks.clear();
    for (int bank = kFirstBank; bank <= kLastBank; ++bank)
    {
        WORD asked = static_cast<WORD>(bank);
        if (g_table->QueryBankLoaded(g_device, &asked) == -1 || asked != bank)
            continue;
        char path[kPathBuffer] = "";
        SoundFontBankRecord record = {static_cast<WORD>(bank), 0};
        SoundFontTextRecord text = {kPathBuffer, path, 0};
        if (g_table->GetBankPath(g_device, &record, &text) != 0)
            continue;
        // The manager may fill the whole buffer without a terminator.
        path[kPathBuffer - 1] = '\0';
        if (path[0])
            g_deviceBanks[static_cast<WORD>(bank)] = path;
    }
}

// Must run while the device is still open, and after the song's banks are unloaded. Load results
// are ignored, so a file that can no longer be loaded leaves its bank empty without a message.
void RestoreDeviceBanks()
{
    CWaitCursor wait;
    for (const auto& entry : g_deviceBanks)
        LoadIntoDevice(entry.second, entry.first, kPathBuffer);
    g_deviceBanks.clear();
}

CInstrument* FindSoundFontInstrument()
{
    CInstrument* instrument = nullptr;
    CInstrumentSet* set = SeqGetTheInstruments();
    return set && set->Find(kInstrumentName, &instrument) ? instrument : nullptr;
}

// The instrument's own list for bank, when the program made it.
CNameList* DynamicBankList(const CInstrument* instrument, int bank)
{
    CNameList* list = nullptr;
    if (instrument && instrument->GetPatchNameDict()->Lookup(CInstrument::PatchKey(bank), &list) && list &&
        list->GetIsDynamic())
        return list;
    return nullptr;
}

void DeleteSoundFontInstrument()
{
    CInstrument* instrument = FindSoundFontInstrument();
    if (!instrument)
        return;
    // The lists are looked up through the instrument, so they have to go before it does. Lists
    // that are not dynamic are left alone.
    for (int bank = kFirstBank; bank <= kLastBank; ++bank)
        delete DynamicBankList(instrument, bank);
    delete instrument;
}

void UnloadAllSoundFontBanks()
{
    for (int bank = kFirstBank; bank <= kLastBank; ++bank)
        UnloadSoundFontBank(bank);
}

void CloseSoundFontDevice()
{
    if (!SupportOn())
        return;
    // Restoring needs the open device, and g_device must still be valid for CloseDevice; only then
    // are the port and device marks reset.
    RestoreDeviceBanks();
    g_table->CloseDevice(g_device);
    g_port = -1;
    g_device = kNoDevice;
    DeleteSoundFontInstrument();
}

// Ports are the outer loop, so the lowest-numbered port with a matching, usable device wins. A
// device that fails a check, or cannot be opened, is passed over and the search goes on. The marks
// are reset first without closing anything, so a caller must have closed an open device already.
int FindSoundFontDevice()
{
    g_port = -1;
    g_device = kNoDevice;
    if (!g_table)
        return 0;
    const int ports = CTheOutPorts::GetMidiPortCount();
    for (int port = 0; port < ports; ++port)
    {
        const CMidiOutDev* output = CTheOutPorts::GetMidiOutDev(port);
        if (!output || !output->GetName())
            continue;
        for (WORD device = 0; device < g_deviceCount; ++device)
        {
            if (g_table->QueryDeviceUsable(device) != 0)
                continue;
            SoundFontCaps caps = {};
            caps.wSize = kSoundFontCapsSize;
            if (g_table->GetDeviceCaps(device, &caps) != 0)
                continue;
            // Ends the name even if the manager filled the whole field, since the comparison reads
            // up to a zero.
            caps.szName[sizeof caps.szName - 1] = '\0';
            if (!EqualIgnoringAsciiCase(output->GetName(), caps.szName) || g_table->OpenDevice(device) != 0)
                continue;
            g_port = port;
            g_device = device;
            // Taken right after opening, before a song's banks can replace what the device holds.
            RememberDeviceBanks();
            CRegKey key("SoundFonts", CRegKey::Read, CRegKey::User);
            g_table->SetEmulation(g_device, static_cast<WORD>(key.GetDword("SFSynthEmu", 0)));
            return 1;
        }
    }
    return 0;
}

void ReleaseLibrary()
{
    if (g_library)
        ::FreeLibrary(g_library);
    g_library = nullptr;
    g_table = nullptr;
    g_deviceCount = 0;
}

// Cuts at the last dot only: "D:\Banks\Grand.Piano.sf2" gives "Grand.Piano". A null path gives an
// empty name.
std::string BaseName(const char* path)
{
    std::string name = path ? path : "";
    const size_t slash = name.find_last_of("\\/:");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// Bank 5 with that file is titled "SF: Grand.Piano [5]". The number keeps the titles apart when
// two banks use the same file, which matters because BuildSoundFontInstrument finds lists by
// title.
std::string BankTitle(const CSeq* song, int bank)
{
    const char* file = nullptr;
    const std::string name = song && song->GetSoundFontFileName(bank, &file) ? BaseName(file) : std::string();
    return "SF: " + name + " [" + std::to_string(bank) + "]";
}

// The song path with its extension (the text from the file name's last
// ".") replaced by ".SF2"; "" when the file name has no ".".
std::string BesideSongFile(const char* songPath)
{
    const std::string path = songPath ? songPath : "";
    const size_t slash = path.find_last_of("\\/:");
    const size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a folder: in "C:\My.Songs\tune" the dot is at 5
    // and the separator at 11, so the result is empty.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return path.substr(0, dot) + ".SF2";
}

} // namespace

void UseSoundFontManagerLibrary(const char* path)
{
    g_libraryPath = path ? path : "";
}

int InitSoundFontSupport()
{
    // A repeated call does not load the library again; it only reports whether a device is open.
    if (g_library)
        return SupportOn() ? 1 : 0;
    g_library = ::LoadLibraryA(g_libraryPath.empty() ? "SFMAN32.DLL" : g_libraryPath.c_str());
    if (!g_library)
        return 0;
    const auto entry = reinterpret_cast<SoundFontManagerEntry>(
        reinterpret_cast<void (*)()>(::GetProcAddress(g_library, "SFManager")));
    if (!entry)
    {
        ReleaseLibrary();
        return 0;
    }
    SoundFontManagerTable* table = nullptr;
    if (entry(kSoundFontManagerVersion, &table) == 0 && table)
    {
        g_table = table;
        WORD count = 0;
        // Counted once here; later searches by ReloadSoundFonts reuse this count. A failed query
        // counts as no devices.
        g_deviceCount = g_table->GetDeviceCount(&count) == 0 ? count : 0;
        // The library is kept even if no device is found, so that a reload after a port change can
        // search again.
        return FindSoundFontDevice();
    }
    table = nullptr;
    // The old version is asked for only to choose the message; its table is not kept.
    if (entry(kSoundFontManagerOldVersion, &table) == 0 && table)
        ErrorBoxId(IDS_SOUNDFONT_NEWER_LIBRARY);
    ReleaseLibrary();
    return 0;
}

int TermSoundFontSupport()
{
    if (!g_library)
        return 0;
    if (SupportOn())
    {
        // The song's banks go first, because closing loads the remembered banks and unloading
        // afterwards would find support off. The library is freed last, since the calls before it
        // go through its table.
        UnloadAllSoundFontBanks();
        CloseSoundFontDevice();
    }
    ReleaseLibrary();
    return 1;
}

int IsSoundFontSupportOn()
{
    return SupportOn() ? 1 : 0;
}

int GetSoundFontPort()
{
    return g_port;
}

// A linear search of the table: 202 gives the device-busy message, while a code without a row,
// such as 999, gives the undefined-error one.
unsigned int SoundFontErrorMessage(long code)
{
    static const struct
    {
        long code;
        unsigned int message;
    } kMessages[] = {{106, IDS_SOUNDFONT_INVALID_BANK},      {107, IDS_SOUNDFONT_INVALID_PATH},
                     {113, IDS_SOUNDFONT_INVALID_DEVICE},    {202, IDS_SOUNDFONT_DEVICE_BUSY},
                     {203, IDS_SOUNDFONT_NO_MEMORY},         {204, IDS_SOUNDFONT_NO_SYSTEM_MEMORY},
                     {205, IDS_SOUNDFONT_NO_SOUNDFONT_MEMORY}};
    for (const auto& row : kMessages)
        if (row.code == code)
            return row.message;
    return IDS_SOUNDFONT_UNDEFINED_ERROR;
}

int LoadSoundFontBank(const char* path, int bank)
{
    if (!SupportOn() || !path || bank < kFirstBank || bank > kLastBank)
        return 0;
    ShowStatusMessage(LoadProgramString(IDS_SOUNDFONT_LOADING).c_str(), path);
    const LONG result = LoadIntoDevice(path, bank, static_cast<DWORD>(std::strlen(path) + 1));
    if (result != 0)
        ErrorBoxId(SoundFontErrorMessage(result));
    // Reached after success and failure alike, so the loading message does not stay on the status
    // line.
    ShowStatusLine(nullptr);
    return result == 0 ? 1 : 0;
}

// Clears the bank whoever loaded it, which is why banks of other programs are remembered at
// opening. An empty bank is accepted too: the manager's result is ignored and deleting a null list
// does nothing.
void UnloadSoundFontBank(int bank)
{
    if (!SupportOn() || bank < kFirstBank || bank > kLastBank)
        return;
    SoundFontBankRecord record = {static_cast<WORD>(bank), 0};
    g_table->UnloadBank(g_device, &record);
    delete DynamicBankList(FindSoundFontInstrument(), bank);
}

// Can be called repeatedly: an existing instrument is reused, and so is a writable list with the
// same title after it is cleared. What is listed depends on the banks the device reports as
// loaded; song supplies only titles and may be null.
void BuildSoundFontInstrument(const CSeq* song)
{
    if (!SupportOn())
        return;
    CInstrument* instrument = FindSoundFontInstrument();
    if (!instrument)
    {
        instrument = new CInstrument(kInstrumentName);
        if (!instrument)
            return;
        if (!SeqGetTheInstruments()->Add(instrument))
        {
            delete instrument;
            return;
        }
    }
    instrument->SetIsDynamic(1);
    // Assigns the instrument to all 16 MIDI channels of the device's port.
    for (int channel = 0; channel < 16; ++channel)
        CTheInstrMap::Set(g_port, channel, instrument);
    instrument->SetBankSelectMethod(CInstrument::BankSelCtrl0);

    CNameListSet* lists = SeqGetThePatchNames();
    for (int bank = kFirstBank; bank <= kLastBank; ++bank)
    {
        if (!BankLoaded(bank))
            continue;
        const std::string title = BankTitle(song, bank);
        CNameList* list = nullptr;
        if (lists->Find(title.c_str(), &list) && list && !list->IsReadOnly())
            list->Clear();
        else
        {
            list = new CRealNameList(kPatches, title.c_str(), nullptr);
            if (!list)
                continue;
            // A list the set refuses is still owned here, so it is deleted and the bank is left
            // without names.
            if (!lists->Add(list))
            {
                delete list;
                continue;
            }
        }
        instrument->SetPatchNameList(bank, list);
        list->SetIsDynamic(1);
        for (int patch = 0; patch < kPatches; ++patch)
        {
            char name[kNameBuffer] = "";
            SoundFontBankRecord preset = {static_cast<WORD>(bank), static_cast<WORD>(patch)};
            SoundFontTextRecord text = {kNameBuffer, name, 0};
            // The length goes in as the buffer size, 256. As it counts the terminator, a returned
            // length of 1 means an empty name, and that patch is left unset.
            if (g_table->GetPresetName(g_device, &preset, &text) == 0 && text.dwLength > 1)
            {
                name[kNameBuffer - 1] = '\0';
                list->Set(patch, name);
            }
        }
    }
}

// For "C:\Songs\tune.wrk" the list starts with "C:\Songs\;". Without a folder in the path it
// starts with ";", an empty entry that FindSoundFontFile skips.
std::string SoundFontSearchList(const char* songPath)
{
    std::string list;
    const std::string song = songPath ? songPath : "";
    const size_t slash = song.find_last_of("\\/");
    if (slash != std::string::npos)
        list = song.substr(0, slash + 1);
    list += ";" + ProgramFolder() + ";";
    char folders[1025] = "";
    CRegKey key("SoundFonts", CRegKey::Read, CRegKey::User);
    key.GetString("SearchFolders", "", folders, sizeof folders);
    return list + folders + ";";
}

int FindSoundFontFile(const char* stored, const char* searchList, std::string* found)
{
    if (!stored || !*stored)
        return 0;
    if (FileExists(stored))
    {
        *found = stored;
        return 1;
    }
    // Only the file name is carried into the search, so a path stored on another machine can still
    // be found in a local folder.
    std::string name = stored;
    const size_t slash = name.find_last_of("\\/:");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const std::string list = searchList ? searchList : "";
    size_t start = 0;
    while (start < list.size())
    {
        size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        std::string folder = list.substr(start, end - start);
        start = end + 1;
        if (folder.empty())
            continue;
        // Folders come with or without a trailing backslash: the song's folder has one, a typed
        // setting may not.
        if (folder.back() != '\\')
            folder += '\\';
        if (FileExists(folder + name))
        {
            *found = folder + name;
            return 1;
        }
    }
    return 0;
}

int LoadSongSoundFonts(const char* songPath, CSeq* song)
{
    if (!SupportOn() || !song)
        return 0;
    CWaitCursor wait;
    // Also removes the previous song's patch lists, so the rebuild at the end starts from the new
    // banks.
    UnloadAllSoundFontBanks();
    const std::string searchList = SoundFontSearchList(songPath);
    bool named = false;
    for (int bank = kFirstBank; bank <= kLastBank; ++bank)
    {
        const char* stored = nullptr;
        if (!song->GetSoundFontFileName(bank, &stored) || !stored || !*stored)
            continue;
        // Set before the file is looked for: a song whose files are all missing still returns 1
        // and does not fall back to the file beside it.
        named = true;
        const std::string storedPath = stored;
        std::string resolved;
        if (!FindSoundFontFile(storedPath.c_str(), searchList.c_str(), &resolved))
            continue;
        // The song takes over the place where the file was found, so list titles and later loads
        // use that path.
        if (resolved != storedPath)
            song->SetSoundFontFileName(bank, resolved.c_str());
        LoadSoundFontBank(resolved.c_str(), bank);
    }
    int result = named ? 1 : 0;
    if (!named)
    {
        const std::string beside = BesideSongFile(songPath);
        if (!beside.empty() && FileExists(beside))
        {
            song->SetSoundFontFileName(1, beside.c_str());
            result = LoadSoundFontBank(beside.c_str(), 1);
        }
    }
    BuildSoundFontInstrument(song);
    return result;
}

// Closes and searches again even if the same device will match. Unloading the song's banks first
// keeps them out of the snapshot that opening takes, so only the restored banks are remembered
// again.
void ReloadSoundFonts(CSeq* song)
{
    if (SupportOn())
    {
        UnloadAllSoundFontBanks();
        DeleteSoundFontInstrument();
        CloseSoundFontDevice();
    }
    if (FindSoundFontDevice())
    {
        LoadSongSoundFonts(IsSongUntitled() ? "" : GetSongFileName(SongFullPath), song);
        // LoadSongSoundFonts returns before building when song is null; this call still makes the
        // instrument from the banks the device holds.
        BuildSoundFontInstrument(song);
    }
}

// The start-up and shut-down entries and the ports dialog's reload.
SubsystemResult LoadSoundFontSupport()
{
    return InitSoundFontSupport() ? SubsystemOk : SubsystemNotAvailable;
}

void UnloadSoundFontSupport()
{
    TermSoundFontSupport();
}

SubsystemResult ReloadSongSoundFonts()
{
    ReloadSoundFonts(CurrentSeq);
    return SupportOn() ? SubsystemOk : SubsystemNotAvailable;
}
