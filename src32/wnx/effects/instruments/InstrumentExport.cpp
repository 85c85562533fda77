/*
 * Moves instrument definitions between the engine and .ins files picked by the user. An import
 * reads the titles in the file, lets the user narrow them down in a list dialog and hands the
 * remaining set back to the engine with the same path. An export, like a write of the whole set,
 * goes through writeReplacing, which commits the new file only after the engine reports a complete
 * write. A successful import or export records its folder, where the next file dialog then opens.
 * The list dialog reaches its titles through a global that is set only while it runs.
 */
#include "src32/wnx/effects/instruments/InstrumentExport.h"

#include <commdlg.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "seqeng/model/instruments/InsFile.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/SeqStringSet.h"
#include "src32/wnx/effects/instruments/InstrumentTreeIds.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/file/FileDialogs.h"
#include "src32/wnx/shell/file/ReplacingSaveBox.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"

namespace {

// Kept without a trailing backslash; while it is empty, the file dialog is given no starting
// folder.
char g_lastFolder[MAX_PATH] = "";
InstrumentFileChooser g_chooser = nullptr;
CSeqStringSet* g_titles = nullptr;

// Cuts the path at its last backslash, so "C:\Music\a.ins" leaves "C:\Music".
void rememberFolder(const char* path)
{
    std::strncpy(g_lastFolder, path, sizeof g_lastFolder - 1);
    // strncpy writes no terminator when the path fills the whole count, and strrchr below needs
    // one.
    g_lastFolder[sizeof g_lastFolder - 1] = '\0';
    if (char* slash = std::strrchr(g_lastFolder, '\\'))
        *slash = '\0';
}

// The resource string serves as the printf format with the path as its only argument, so a
// translated text may hold at most one %s and no other conversion.
void reportFailure(UINT formatId, const char* path)
{
    char text[MAX_PATH + 200];
    std::snprintf(text, sizeof text, LoadProgramString(formatId).c_str(), path);
    ErrorBox(text);
}

// Writes the file at path through a replacing save (the engine's writers
// delete a file they could not write whole): an old file goes only once
// the new one is whole. A failure says failedId's message, or, where the
// old file was being written over in place or another program holds it,
// the box of a save that failed, which says so.
bool writeReplacing(const char* path, UINT failedId, const std::function<bool(const char*)>& write)
{
    CReplacingSave save(path, AskWriteInPlace);
    // Ends without a message from here, as no write was tried.
    if (save.WritesNowhere())
        return false;
    // Commit runs only after a write that succeeded; a commit that fails takes the same failure
    // path as a failed write.
    if (write(save.WritePath()) && save.Commit() == CReplacingSave::Committed)
        return true;
    // Asked before Abandon ends the save, because both the choice of message and its text depend
    // on what became of the old file.
    const CReplacingSave::OldFile left = save.FailureLeaves();
    save.Abandon();
    if (left == CReplacingSave::OldFileDamaged || CReplacingSave::IsHeldOpen(path))
        ReportNotSaved(IDS_CANNOT_WRITE_FILE, path, left);
    else
        reportFailure(failedId, path);
    return false;
}

// The file dialogs of import and export; the chosen path, or false.
bool chooseFile(HWND owner, bool save, std::string* path)
{
    // An installed chooser replaces the dialog entirely, so the owner and the remembered folder
    // play no part.
    if (g_chooser)
    {
        const char* chosen = g_chooser(save);
        if (!chosen)
            return false;
        *path = chosen;
        return true;
    }
    // Windows expects name and pattern strings that each end in a NUL, with one more NUL after the
    // last. The resource marks these places with '^': "A^*.ins^" becomes two terminated strings,
    // and the NUL pushed below closes the list.
    std::string filter = LoadProgramString(IDS_INSTTREE_FILTER);
    for (char& c : filter)
        if (c == '^')
            c = '\0';
    filter.push_back('\0');
    const std::string title = LoadProgramString(save ? IDS_INSTTREE_EXPORT_TITLE : IDS_INSTTREE_IMPORT_TITLE);
    char file[MAX_PATH] = "";
    OPENFILENAMEA open = {};
    open.lStructSize = sizeof open;
    open.hwndOwner = owner;
    open.lpstrFilter = filter.c_str();
    open.lpstrFile = file;
    open.nMaxFile = sizeof file;
    open.lpstrInitialDir = g_lastFolder[0] ? g_lastFolder : nullptr;
    open.lpstrTitle = title.c_str();
    open.lpstrDefExt = "ins";
    open.Flags = OFN_EXPLORER | OFN_SHOWHELP | OFN_HIDEREADONLY |
                 (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    GuardFileDialogNames(open);
    // Cancel and a dialog that could not open both return zero here, and callers treat them alike.
    if (!(save ? ::GetSaveFileNameA(&open) : ::GetOpenFileNameA(&open)))
        return false;
    *path = file;
    return true;
}

// Fills the list from g_titles at the start and, on OK, rewrites the same set from the selected
// rows. The catch keeps exceptions from passing through the Windows code that calls this
// procedure.
INT_PTR CALLBACK selectDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        HWND list = ::GetDlgItem(dialog, IDC_INSTSELECT_TITLES);
        switch (message)
        {
        case WM_INITDIALOG:
        {
            CWaitCursor wait;
            for (int i = 0; g_titles && i < g_titles->GetCount(); ++i)
            {
                const char* title = g_titles->ElementAt(i);
                ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title ? title : ""));
            }
            ::SendMessageA(list, LB_SETTOPINDEX, 0, 0);
            ::EnableWindow(::GetDlgItem(dialog, IDOK), FALSE);
            break;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDC_INSTSELECT_TITLES)
            {
                // OK is available only while at least one row is selected; an error result of -1
                // also disables it.
                if (HIWORD(wParam) == LBN_SELCHANGE)
                    ::EnableWindow(::GetDlgItem(dialog, IDOK), ::SendMessageA(list, LB_GETSELCOUNT, 0, 0) > 0);
                return TRUE;
            }
            if (LOWORD(wParam) == IDOK && g_titles)
            {
                // The rows hold their own copies of the texts, so the set can be emptied first and
                // refilled from the list.
                g_titles->RemoveAll();
                const int count = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
                for (int i = 0; i < count; ++i)
                {
                    if (::SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) <= 0)
                        continue;
                    // The length excludes the terminator that LB_GETTEXT writes, hence the extra
                    // character; an error result counts as length zero.
                    const LRESULT length = ::SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
                    std::string title(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
                    ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&title[0]));
                    // LB_GETTEXTLEN may report more than the real length, so the string is cut at
                    // the terminator.
                    title.resize(std::strlen(title.c_str()));
                    g_titles->Add(title.c_str());
                }
            }
            break;
        default: break;
        }
        // All messages but the list's own notifications end up here, including the initialization
        // and OK handled above.
        return CommonDlgHandler(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        return FALSE;
    }
}

} // namespace

const char* GetLastInstrumentFolder()
{
    return g_lastFolder;
}

InstrumentFileChooser SetInstrumentFileChooser(InstrumentFileChooser chooser)
{
    const InstrumentFileChooser previous = g_chooser;
    g_chooser = chooser;
    return previous;
}

INT_PTR InstrumentSelectDialog(HWND owner, const char* /*path*/, CSeqStringSet* titles)
{
    static DialogField fields[] = {{IDC_INSTSELECT_TITLES, Custom, 0, 0, 0}};
    // The dialog procedure has no other way to the set. A second call made while the dialog is
    // open would replace this pointer and then clear it.
    g_titles = titles;
    const INT_PTR result = DoFieldDialog(owner, "INSTRUMENTSELECT", fields, 1, selectDialogProc);
    g_titles = nullptr;
    return result;
}

int ImportInstrumentFile(HWND owner)
{
    std::string path;
    if (!chooseFile(owner, false, &path))
        return 0;
    return ImportInstrumentsFrom(owner, path.c_str());
}

int ImportInstrumentsFrom(HWND owner, const char* path)
{
    CSeqStringSet titles;
    if (!SeqReadInstrumentTitles(path, &titles))
    {
        reportFailure(IDS_INSTTREE_IMPORT_FAILED, path);
        return 0;
    }
    // A readable file without any instruments gets its own message and never opens the list
    // dialog.
    if (titles.IsEmpty())
    {
        ErrorBoxId(IDS_INSTTREE_NO_DEFINITIONS);
        return 0;
    }
    // Any result other than 1 ends the import without a message.
    if (InstrumentSelectDialog(owner, path, &titles) != 1)
        return 0;
    CWaitCursor wait;
    if (!SeqImportInstruments(path, titles))
    {
        reportFailure(IDS_INSTTREE_IMPORT_FAILED, path);
        return 0;
    }
    // Reached only after success, so a cancelled or failed import leaves the remembered folder
    // alone.
    rememberFolder(path);
    return 1;
}

void ExportInstrumentDefinition(CInstrument* instrument)
{
    std::string path;
    // The dialog belongs to the popup last active over the frame, so it opens above that one; with
    // no popup the call returns the frame itself.
    if (!instrument || !chooseFile(FrameWindow ? ::GetLastActivePopup(FrameWindow) : nullptr, true, &path))
        return;
    ExportInstrumentTo(instrument, path.c_str());
}

bool ExportInstrumentTo(CInstrument* instrument, const char* path)
{
    CWaitCursor wait;
    if (!writeReplacing(path, IDS_INSTTREE_EXPORT_FAILED,
                        [instrument](const char* writePath) {
                            // The engine receives the instrument by name, not by pointer, so the
                            // name has to identify it.
                            return SeqExportInstrument(writePath, instrument->GetName()) != 0;
                        }))
        return false;
    rememberFolder(path);
    return true;
}

// Unlike an export, this does not change the remembered folder.
bool WriteInstrumentFileSafely(const char* path)
{
    return writeReplacing(path, IDS_INSTTREE_WRITE_FAILED,
                          [](const char* writePath) { return SeqWriteInstrumentFile(writePath) != 0; });
}
