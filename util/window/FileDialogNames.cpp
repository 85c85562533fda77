// Names a file dialog must not take.
#include "util/window/FileDialogNames.h"

#include <commdlg.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

// The length of the "\\server\share\" that path starts with, 0 for none.
size_t fileDialogShareLength(const char* path)
{
    if (path[0] != '\\' || path[1] != '\\')
        return 0;
    const char* server = path + 2;
    const char* serverEnd = std::strchr(server, '\\');
    if (!serverEnd || serverEnd == server)
        return 0;
    const char* share = serverEnd + 1;
    const char* shareEnd = std::strchr(share, '\\');
    if (!shareEnd || shareEnd == share)
        return 0;
    return static_cast<size_t>(shareEnd - path) + 1;
}

} // namespace

BOOL IsFullPathOnDrive(const char* path)
{
    if (!path || !*path)
        return 0;
    if (fileDialogShareLength(path))
        return 1;
    // The system takes a slash after the drive as it takes a backslash.
    if (!std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':' || (path[2] != '\\' && path[2] != '/'))
        return 0;
    const char root[4] = {path[0], ':', '\\', '\0'};
    return ::GetDriveTypeA(root) != DRIVE_NO_ROOT_DIR ? 1 : 0;
}

BOOL RefuseFileDialogNameWithoutPath(HWND hook, LPARAM notify, const char* format)
{
    const OFNOTIFYA* note = reinterpret_cast<const OFNOTIFYA*>(notify);
    if (!note || note->hdr.code != CDN_FILEOK || !note->lpOFN || !note->lpOFN->lpstrFile)
        return 0;
    const char* name = note->lpOFN->lpstrFile;
    if (IsFullPathOnDrive(name))
        return 0;
    // The dialog itself (the hook's parent in an explorer-style dialog)
    // owns the box and lends it its caption, as its own messages do.
    HWND dialog = ::GetParent(hook);
    if (!dialog)
        dialog = hook;
    char caption[256] = "";
    ::GetWindowTextA(dialog, caption, sizeof caption);
    std::string text = format ? format : "%s";
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name);
    ::MessageBoxA(dialog, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
    ::SetWindowLongPtrA(hook, DWLP_MSGRESULT, 1);
    return 1;
}
