/*
 * Writes and removes the registry entries that tie file extensions to this program. An extension's
 * key names a type key, and the type key holds the description, icon and commands, so several
 * extensions can share one type. Registering goes through setString; removal reads the extension's
 * key back before deleting it.
 */
#include "src32/wnx/shell/filetypes/ShellFileTypes.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/settings/RegKeyBase.h"

namespace {

// Shared by ".mid" and ".mff", in registration and removal alike.
const char kMidiType[] = "NorvantaMidiFile";

// Creates root\path and sets its default (or named) string value; a key
// that cannot be created is skipped.
void setString(HKEY root, const std::string& path, const char* name, const std::string& value)
{
    HKEY key = nullptr;
    if (::RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    ::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
    ::RegCloseKey(key);
}

// Gives an empty string when the key or value is missing, is not REG_SZ or does not fit the
// buffer.
std::string defaultValue(HKEY root, const char* path)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::string();
    char text[MAX_PATH] = "";
    // One byte is held back: registry strings may lack their terminator, and the zero-filled last
    // byte then ends the text.
    DWORD size = sizeof text - 1;
    DWORD type = 0;
    if (::RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        text[0] = 0;
    ::RegCloseKey(key);
    return text;
}

void deleteTree(const char* name)
{
    CRegKeyBase::RegDeleteKeyAll(HKEY_CLASSES_ROOT, name);
}

} // namespace

void RegisterShellFileType(const char* extension, const char* typeName, const char* description, int iconIndex,
                           int play, int open)
{
    ::WriteProfileStringA("Extensions", extension + (extension[0] == '.' ? 1 : 0), nullptr);

    // The call above passes a null string, which deletes the extension's entry, named without its
    // dot, from the "Extensions" section of the Windows profile.
    const std::string program = ProgramPath();
    const std::string type = typeName;
    setString(HKEY_CLASSES_ROOT, extension, nullptr, type);
    if (open && ::lstrcmpiA(extension, ".wrk") == 0)
        setString(HKEY_CLASSES_ROOT, std::string(extension) + "\\" + type + "\\ShellNew", "NullFile", "");
    setString(HKEY_CLASSES_ROOT, type, nullptr, description);
    // The form is "path,index": index -3 gives "C:\Apps\Prog.exe,-3", which the shell reads as
    // resource id 3.
    setString(HKEY_CLASSES_ROOT, type + "\\DefaultIcon", nullptr, program + "," + std::to_string(iconIndex));
    // The quotes keep a program path or file name with blanks in one piece.
    if (open)
        setString(HKEY_CLASSES_ROOT, type + "\\Shell\\Open\\command", nullptr, "\"" + program + "\" \"%1\"");
    if (play)
        setString(HKEY_CLASSES_ROOT, type + "\\Shell\\Play\\command", nullptr,
                  "\"" + program + "\" /Play \"%1\"");
}

void RegisterShellFileTypes()
{
    RegisterShellFileType(".wrk", "NorvantaWorkFile", "Norvanta Song", -IDI_WORKFILE, 1, 1);
    RegisterShellFileType(".tpl", "NorvantaTemplateFile", "Norvanta Template", -IDI_TEMPLATEFILE, 0, 1);
    RegisterShellFileType(".bun", "NorvantaBundleFile", "Norvanta MIDI+Audio Bundle", -IDI_BUNDLEFILE, 1, 1);
    RegisterShellFileType(".NorvantaWindowLayout", "NorvantaWindowLayout", "Norvanta Window Layout",
                          -IDI_LAYOUTFILE, 0, 0);
    RegisterShellFileType(".NorvantaPanorix", "NorvantaPanorix", "Norvanta Panorix", -IDI_PANORIXFILE, 0, 0);

    // Asked because other programs often own the MIDI extensions; any answer but Yes leaves them
    // as they are.
    if (ShellMessageBox(nullptr, LoadProgramString(IDS_REGISTER_MIDI).c_str(),
                        LoadProgramString(IDS_SETUP_CAPTION).c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES)
    {
        RegisterShellFileType(".mid", kMidiType, "Standard MIDI File", -IDI_MIDIFILE, 1, 1);
        RegisterShellFileType(".mff", kMidiType, "Standard MIDI File", -IDI_MIDIFILE, 1, 1);
    }

    const std::string program = ProgramPath();
    // "C:\Apps\Prog.exe" gives "Prog.exe". Without a backslash, npos + 1 wraps to 0 and the whole
    // string is taken.
    const std::string fileName = program.substr(program.find_last_of('\\') + 1);
    setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + fileName, nullptr,
              program);
}

void UnregisterShellFileTypes()
{
    // An extension key goes only while it still names this program's type:
    // another program that took the extension over keeps its association.
    static const char* const kTypes[][2] = {
        {".wrk", "NorvantaWorkFile"},
        {".tpl", "NorvantaTemplateFile"},
        {".bun", "NorvantaBundleFile"},
        {".mid", kMidiType},
        {".mff", kMidiType},
        {".NorvantaWindowLayout", "NorvantaWindowLayout"},
    };
    for (const auto& type : kTypes)
    {
        // A missing extension key reads as an empty string, which matches no type, so nothing is
        // deleted for it. The type's own key below goes without a check.
        if (defaultValue(HKEY_CLASSES_ROOT, type[0]) == type[1])
            deleteTree(type[0]);
        deleteTree(type[1]);
    }
}
