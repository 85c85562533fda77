/*
 * Holds the folder the file dialogs start in and the templates' folder, and builds or edits song
 * paths. Both folders are read together on first use; after that only the last folder moves,
 * through SetLastFolder and RememberFolder. Paths edited in place are buffers of MAX_PATH
 * characters, and a result too long for them is cut.
 */
#include "src32/wnx/shell/file/FilePaths.h"

#include <cstring>
#include <string>

#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"

namespace {

// The extensions a song file may carry, in the order they are compared.
const char* const kKnownExtensions[] = {".wrk", ".tpl", ".bun", ".mid", ".rmi", ".rts"};

char s_lastFolder[MAX_PATH];
char s_templateFolder[MAX_PATH];
bool s_foldersRead = false;

void readFolders()
{
    if (s_foldersRead)
        return;
    s_foldersRead = true;
    std::string folder = ProgramFolder();
    // "C:\Songs\" loses its last backslash, but "C:\" has only three characters and keeps it,
    // since "C:" alone would not name the root.
    if (folder.size() > 3 && folder.back() == '\\')
        folder.pop_back();
    GetIniString(nullptr, "WorkFileDir", folder.c_str(), s_templateFolder, MAX_PATH);
    lstrcpynA(s_lastFolder, s_templateFolder, MAX_PATH);
}

void appendText(char* path, const char* text)
{
    const size_t used = std::strlen(path);
    // lstrcpynA counts the NUL: after 255 characters the room is 5, enough for a text of four such
    // as ".wrk".
    if (used < MAX_PATH - 1)
        lstrcpynA(path + used, text, static_cast<int>(MAX_PATH - used));
}

} // namespace

const char* GetLastFolder()
{
    readFolders();
    return s_lastFolder;
}

void SetLastFolder(const char* folder)
{
    // Reading first matters: otherwise the first later read would overwrite the folder set here.
    readFolders();
    lstrcpynA(s_lastFolder, folder, MAX_PATH);
}

const char* GetTemplateFolder()
{
    readFolders();
    return s_templateFolder;
}

void AddDefaultExtension(char* path, const char* extension, bool replaceKnown)
{
    char* dot = std::strrchr(path, '.');
    // A dot with a backslash after it belongs to a folder: "C:\a.b\song" has no extension.
    if (dot && !std::strchr(dot, '\\'))
    {
        for (const char* known : kKnownExtensions)
        {
            if (lstrcmpiA(dot, known) != 0)
                continue;
            if (!replaceKnown)
                return;
            *dot = '\0';
            break;
        }
    }
    appendText(path, extension);
}

void RememberFolder(const char* path)
{
    const char* slash = std::strrchr(path, '\\');
    if (!slash)
        return;
    // "C:\Songs\x.wrk" gives "C:\Songs"; for "C:\x.wrk" the length 2 grows to 3.
    size_t length = static_cast<size_t>(slash - path);
    if (length > 0 && path[length - 1] == ':')
        ++length; // "C:\" keeps its backslash
    std::string folder(path, length);
    SetLastFolder(folder.c_str());
}

void PutLastFolderInFront(char* path)
{
    if (std::strchr(path, '\\') || std::strchr(path, ':'))
        return;
    std::string full = GetLastFolder();
    // RememberFolder makes an empty folder of "\x.wrk"; the backslash added here turns it back
    // into the root.
    if (full.empty() || full.back() != '\\')
        full += '\\';
    full += path;
    lstrcpynA(path, full.c_str(), MAX_PATH);
}

bool FileExists(const char* path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string PathWithoutExtension(const char* path)
{
    std::string base = path ? path : "";
    const size_t slash = base.find_last_of('\\');
    const size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        base.resize(dot);
    return base;
}

void MetafileCompanions(const char* metafilePath, std::string* midiPath, std::string* audioPath)
{
    std::string base = PathWithoutExtension(metafilePath);
    if (base.size() > 252)
        base.resize(252);
    *midiPath = base + ".mid";
    *audioPath = base + LoadProgramString(IDS_STREAM_AUDIO_EXTENSION);
}
