/*
 * Carries out the list's edits on the disk, asking before a listed entry is replaced or deleted.
 * New names are checked and trimmed first, and paths are built only from the trimmed name. A
 * result of 0 covers a refusal, an unusable name and a failure alike; it tells the dialog only
 * that there is no new state to show.
 */
#include "src32/wnx/shell/layouts/LayoutEditing.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/file/ReplacingSaveBox.h"
#include "src32/wnx/shell/layouts/LayoutFiles.h"
#include "src32/wnx/shell/layouts/LayoutNames.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"

namespace {

// The string id's text followed by what it is about in double quotes.
std::string Quoted(UINT id, const std::string& what)
{
    return LoadProgramString(id) + "\"" + what + "\"";
}

// The OK/Cancel question with the program's caption and the layouts' help.
bool AskedOk(const std::string& text)
{
    return ShellCustomMessageBox(MessageOwner(), text.c_str(), AppMessageCaption, MB_OKCANCEL | MB_ICONQUESTION,
                                 HELP_LAYOUTS) == IDOK;
}

bool MayReplace(const std::string& name)
{
    return AskedOk(Quoted(IDS_LAYOUT_REPLACE, name));
}

bool IsUsableName(char* name)
{
    // Copied before IsValidLayoutName trims the buffer, so the message quotes the name as the user
    // typed it.
    const std::string asTyped = name ? name : "";
    if (IsValidLayoutName(name))
        return true;
    ErrorBox(Quoted(IDS_LAYOUT_INVALID_NAME, asTyped).c_str());
    return false;
}

bool FileExists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

int AddWindowLayout(char* name)
{
    if (!IsUsableName(name))
        return 0;
    const std::string path = LayoutEntryPath({name, LayoutEntry::WindowLayout});
    if (FileExists(path) && !MayReplace(name))
        return 0;
    CReplacingSave::OldFile oldFile = CReplacingSave::NoOldFile;
    const int written = WriteLayoutFile(path.c_str(), &oldFile);
    // Declined (-1): the user kept the old layout rather than have it
    // written over in place. A layout that replaced one says what became
    // of the old one, as every save does.
    if (written == 0 && oldFile == CReplacingSave::NoOldFile)
        ErrorBox(Quoted(IDS_LAYOUT_CANNOT_CREATE, path).c_str());
    else if (written == 0)
        ReportNotSaved(IDS_CANNOT_WRITE_FILE, path.c_str(), oldFile);
    // The -1 for a declined write is nonzero too, so the result has to be compared with 1.
    return written == 1 ? 1 : 0;
}

int DeleteLayoutEntry(const LayoutEntry& entry)
{
    if (!AskedOk(Quoted(IDS_LAYOUT_DELETE, entry.name)))
        return 0;
    return ::DeleteFileA(LayoutEntryPath(entry).c_str()) ? 1 : 0;
}

int RenameLayoutEntry(const LayoutEntry& entry, char* newName)
{
    if (!IsUsableName(newName))
        return 0;
    // Changing only the case, as "stage" to "Stage", ends here: the copy and delete below need two
    // different files.
    if (::lstrcmpiA(newName, entry.name.c_str()) == 0)
        return 0;
    // Entries of both kinds are compared, so a panel file's name raises the question for a window
    // layout too.
    for (const LayoutEntry& other : ListLayoutEntries())
        if (::lstrcmpiA(other.name.c_str(), newName) == 0)
        {
            if (!MayReplace(newName))
                return 0;
            break;
        }
    const std::string from = LayoutEntryPath(entry);
    const std::string to = LayoutEntryPath({newName, entry.kind});
    // FALSE lets the copy overwrite an existing target. The source is deleted only after the copy
    // succeeded, so a failure leaves the entry under its old name.
    if (!::CopyFileA(from.c_str(), to.c_str(), FALSE))
    {
        ErrorBox(Quoted(IDS_LAYOUT_CANNOT_CREATE, to).c_str());
        return 0;
    }
    ::DeleteFileA(from.c_str());
    return 1;
}
