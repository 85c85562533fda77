/*
 * Translates between list entries and files. An entry is a bare name and a kind, and the kind
 * alone picks the folder and the extension; listing strips the extension and LayoutEntryPath puts
 * it back. Loading takes the same path, with the kind also deciding whether open views stay.
 */
#include "src32/wnx/shell/layouts/LayoutEntries.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>

#include "src32/wnx/shell/layouts/LayoutFiles.h"
#include "src32/wnx/shell/settings/StartSettings.h"

const char kWindowLayoutExtension[] = ".NorvantaWindowLayout";
const char kPanelFileExtension[] = ".NorvantaPanorix";

namespace {

const std::string& FolderOf(LayoutEntry::Kind kind)
{
    return kind == LayoutEntry::PanelFile ? Settings.panorixFileDir : Settings.layoutFileDir;
}

const char* ExtensionOf(LayoutEntry::Kind kind)
{
    return kind == LayoutEntry::PanelFile ? kPanelFileExtension : kWindowLayoutExtension;
}

// A folder that already ends in either slash gets no second one. An empty folder leaves the bare
// file name, which Windows looks up in the current directory.
std::string InFolder(const std::string& folder, const std::string& file)
{
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/')
        return folder + file;
    return folder + "\\" + file;
}

void AddEntriesOf(LayoutEntry::Kind kind, std::vector<LayoutEntry>* entries)
{
    const std::string extension = ExtensionOf(kind);
    const DWORD skipped = FILE_ATTRIBUTE_COMPRESSED | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_DIRECTORY |
                          FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN;
    WIN32_FIND_DATAA found = {};
    HANDLE search = ::FindFirstFileA(InFolder(FolderOf(kind), "*" + extension).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do
    {
        // The size test also drops a file named by the extension alone, so no entry has an empty
        // name.
        const std::string file = found.cFileName;
        // The pattern also finds longer extensions that begin alike.
        if ((found.dwFileAttributes & skipped) || file.size() <= extension.size() ||
            ::lstrcmpiA(file.c_str() + file.size() - extension.size(), extension.c_str()) != 0)
            continue;
        // "Stage.NorvantaWindowLayout" has 26 characters, 21 of them the extension, so the first 5
        // are kept: "Stage".
        entries->push_back({file.substr(0, file.size() - extension.size()), kind});
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
}

} // namespace

std::vector<LayoutEntry> ListLayoutEntries()
{
    std::vector<LayoutEntry> entries;
    AddEntriesOf(LayoutEntry::WindowLayout, &entries);
    AddEntriesOf(LayoutEntry::PanelFile, &entries);
    // A window layout and a panel file of the same name compare equal; the stable sort keeps the
    // window layout first, as it was added first.
    std::stable_sort(entries.begin(), entries.end(), [](const LayoutEntry& a, const LayoutEntry& b) {
        return ::lstrcmpiA(a.name.c_str(), b.name.c_str()) < 0;
    });
    return entries;
}

std::string LayoutEntryPath(const LayoutEntry& entry)
{
    return InFolder(FolderOf(entry.kind), entry.name + ExtensionOf(entry.kind));
}

int LoadLayoutEntry(const LayoutEntry& entry, std::string* error)
{
    SetLastLayoutName(entry.kind == LayoutEntry::PanelFile ? entry.name.c_str() : "");
    return LoadLayoutFile(LayoutEntryPath(entry).c_str(), entry.kind == LayoutEntry::PanelFile, error);
}
