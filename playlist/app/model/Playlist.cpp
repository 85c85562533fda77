/*
 * Keeps the playlist directly in a list box, where a line is a path that may be followed by a
 * blank and a start mode number, and the last line is an end line rather than an entry. ParseEntry
 * splits such a line and EntryName builds the name that searching and sorting compare. Moves and
 * drag copies record themselves for a one-step undo, which works from line indexes, so those must
 * still fit the list when Undo or Redo runs. Changes to start modes and dragged lines also mark
 * the list as modified.
 */
#include "playlist/app/model/Playlist.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/program/SrkIds.h"
#include "playlist/app/settings/SrkSettings.h"
#include "playlist/app/window/Title.h"

namespace {

bool SameNoCase(const char* a, const char* b)
{
    return _stricmp(a, b) == 0;
}

// Upper-cases text in place.
void Upper(char* text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // accented letters give where char is signed.
    for (; *text; ++text)
        *text = static_cast<char>(toupper(static_cast<unsigned char>(*text)));
}

// The character after the last '.', or null.
const char* ExtensionOf(const char* text)
{
    const char* dot = strrchr(text, '.');
    return dot ? dot + 1 : nullptr;
}

} // namespace

CPlaylist::CPlaylist(HWND main) : m_hMain(main)
{
}

// Reads the extension up to a blank, so "wav 5" is recognised like "wav"; case doesn't matter.
int CPlaylist::KindOfExtension(const char* ext)
{
    char e[8] = "";
    size_t n = 0;
    while (ext[n] && ext[n] != ' ' && n < sizeof e - 1)
    {
        e[n] = ext[n];
        ++n;
    }
    // The loop stopped on a full buffer: an extension of more than seven characters is none of the
    // known kinds.
    if (ext[n] && ext[n] != ' ')
        return KindNone;
    e[n] = 0;
    if (SameNoCase(e, "wrk"))
        return KindWork;
    if (SameNoCase(e, "mid") || SameNoCase(e, "mff") || SameNoCase(e, "rmi"))
        return KindMidi;
    if (SameNoCase(e, "wav") || SameNoCase(e, "wa~"))
        return KindWave;
    if (SameNoCase(e, "bun"))
        return KindBundle;
    return KindNone;
}

// Splits a line in place: "C:\a\song.wav 5" becomes "C:/a/song.wav" with start mode 5 and the wave
// kind. Without a number after the extension the mode is 0.
int CPlaylist::ParseEntry(char* text, int* startMode)
{
    char* dot = strrchr(text, '.');
    // Text without a dot, such as a plain label, is left as it is, and *startMode isn't written;
    // callers set it beforehand.
    if (!dot)
        return KindNone;
    // The walk starts at the second character, so a leading backslash stays; WindowsPath skips the
    // first character in the same way.
    for (char* p = text + (*text ? 1 : 0); *p; ++p)
        if (*p == '\\')
            *p = '/';
    const int kind = KindOfExtension(dot + 1);
    // The blank is looked for after the last dot, so blanks inside folder or file names don't end
    // the path.
    char* blank = strchr(dot, ' ');
    if (blank)
    {
        *blank = 0;
        *startMode = atoi(blank + 1);
    }
    else
        *startMode = 0;
    return kind;
}

void CPlaylist::WindowsPath(char* text)
{
    for (char* c = text + (*text ? 1 : 0); *c; ++c)
        if (*c == '/')
            *c = '\\';
}

int CPlaylist::LineCount() const
{
    const LRESULT n = ::SendMessageA(m_hList, LB_GETCOUNT, 0, 0);
    return n == LB_ERR ? 0 : static_cast<int>(n);
}

int CPlaylist::Selection() const
{
    return static_cast<int>(::SendMessageA(m_hList, LB_GETCURSEL, 0, 0));
}

bool CPlaylist::LineText(int index, char* buffer) const
{
    buffer[0] = 0;
    // The length is checked first because LB_GETTEXT copies without a limit; the buffer must hold
    // kEntryChars + 1 characters. On failure it holds an empty string.
    const LRESULT length = ::SendMessageA(m_hList, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR || length > kEntryChars)
        return false;
    return ::SendMessageA(m_hList, LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer)) != LB_ERR;
}

// The result lives in m_szName until the next call, so callers that need two names copy the first.
// For "C:\a\song.wav 5" the parsed name is "song", or "C:/a/song.wav" with the path.
const char* CPlaylist::EntryName(int index, bool parsed, bool withPath)
{
    char text[kEntryChars + 1];
    LineText(index, text);
    if (!parsed)
    {
        strcpy(m_szName, text);
        return m_szName;
    }
    int mode = 0;
    // A dot is enough to make a line an entry, even with an unknown extension; a line without one
    // is returned whole.
    const bool entry = ParseEntry(text, &mode) != KindNone || strchr(text, '.');
    if (withPath || !entry)
    {
        strcpy(m_szName, text);
        return m_szName;
    }
    const char* slash = strrchr(text, '/');
    const char* name = slash ? slash + 1 : text;
    strcpy(m_szName, name);
    if (char* dot = strrchr(m_szName, '.'))
        *dot = 0;
    return m_szName;
}

int CPlaylist::LoopAdjusted(int index) const
{
    const int count = LineCount();
    // Wraps only when the last entry is selected and the step leads to the end line: with 4 lines,
    // selection 2 and index 3 this gives 0, while from selection 1 index 3 stays 3.
    if (m_bLoopAtEnd && count > 1 && Selection() + 2 == count && index >= count - 1)
        return 0;
    return index;
}

void CPlaylist::SelectAdjusted(int index)
{
    ::SendMessageA(m_hList, LB_SETCURSEL, LoopAdjusted(index), 0);
}

void CPlaylist::Reset()
{
    ::SendMessageA(m_hList, LB_RESETCONTENT, 0, 0);
}

void CPlaylist::AppendEndLine()
{
    ::SendMessageA(m_hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(SrkString(IDS_END_LINE)));
}

// Returns 0 for a full list or a path without a dot. A file of unknown kind or with too long a
// path is skipped but still gives 1, so 1 doesn't prove that a line was added.
int CPlaylist::AddFile(const char* path)
{
    if (LineCount() >= kMaxLines)
        return 0;
    const char* ext = ExtensionOf(path);
    if (!ext)
        return 0;
    if (KindOfExtension(ext) != KindNone && strlen(path) <= static_cast<size_t>(kEntryChars))
        InsertAtSelection(path);
    return 1;
}

void CPlaylist::InsertAtSelection(const char* text)
{
    ::SendMessageA(m_hList, LB_INSERTSTRING, Selection(), reinterpret_cast<LPARAM>(text));
}

void CPlaylist::DeleteSelected()
{
    // Kept because deleting the selected line clears the selection; the same index then selects
    // the line that moved up.
    const int selection = Selection();
    ::SendMessageA(m_hList, LB_DELETESTRING, selection, 0);
    ::SendMessageA(m_hList, LB_SETCURSEL, selection, 0);
}

void CPlaylist::CutEntry(int index)
{
    if (!HasEntries())
    {
        m_szClip[0] = 0;
        return;
    }
    // The text is copied to the clip buffer before the line is deleted.
    LineText(index, m_szClip);
    ::SendMessageA(m_hList, LB_DELETESTRING, index, 0);
    ::SendMessageA(m_hList, LB_SETCURSEL, index, 0);
}

void CPlaylist::CopyEntry(int index)
{
    if (!HasEntries())
        m_szClip[0] = 0;
    else
        LineText(index, m_szClip);
}

void CPlaylist::PasteEntry(int index)
{
    if (!m_szClip[0])
        return;
    ::SendMessageA(m_hList, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(m_szClip));
    ::SendMessageA(m_hList, LB_SETCURSEL, index, 0);
}

void CPlaylist::enableCommand(UINT command, bool enable) const
{
    HMENU menu = m_hMain ? ::GetMenu(m_hMain) : nullptr;
    if (menu)
        ::EnableMenuItem(menu, command, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

// Holds one edit only, replacing the one before. The text of line first is read at the time of the
// call, so a delete or cut has to be recorded while its line is still in the list.
void CPlaylist::RecordUndo(int kind, int first, int second)
{
    m_nLastEdit = kind;
    m_nFirst = first;
    m_nSecond = second;
    if (kind != UndoNone)
    {
        LineText(first, m_szUndo);
        m_bUndoAvailable = true;
        enableCommand(IDM_UNDO, true);
    }
    else
    {
        m_bUndoAvailable = false;
        enableCommand(IDM_UNDO, false);
    }
    // A new edit ends the chance to redo an earlier one.
    enableCommand(IDM_REDO, false);
}

void CPlaylist::Undo()
{
    if (!m_bUndoAvailable)
        return;
    switch (m_nLastEdit)
    {
    case UndoDelete:
    case UndoCut:
        ::SendMessageA(m_hList, LB_INSERTSTRING, m_nFirst, reinterpret_cast<LPARAM>(m_szUndo));
        ::SendMessageA(m_hList, LB_SETCURSEL, m_nFirst, 0);
        break;
    case UndoMove:
        // RecordUndo stored whatever stood at m_nFirst after the move, so the moved line is read
        // here from where it is now. Redo uses this text again.
        LineText(m_nSecond, m_szUndo);
        ::SendMessageA(m_hList, LB_INSERTSTRING, m_nFirst, reinterpret_cast<LPARAM>(m_szUndo));
        // Moving A in A B C D to before D gives B C A D with first 0 and second 2. Undo inserts A
        // at 0, which pushes the old copy to 3, hence second + 1. When the line had moved up, the
        // insertion lies below the old copy, and it is m_nFirst that counts one too many.
        if (m_nFirst < m_nSecond)
        {
            ::SendMessageA(m_hList, LB_DELETESTRING, m_nSecond + 1, 0);
            ::SendMessageA(m_hList, LB_SETCURSEL, m_nFirst, 0);
        }
        else
        {
            ::SendMessageA(m_hList, LB_DELETESTRING, m_nSecond, 0);
            ::SendMessageA(m_hList, LB_SETCURSEL, m_nFirst - 1, 0);
        }
        break;
    case UndoPaste:
        ::SendMessageA(m_hList, LB_DELETESTRING, m_nFirst, 0);
        ::SendMessageA(m_hList, LB_SETCURSEL, m_nFirst, 0);
        break;
    default:
        // A drag copy has no reversal: only the menu states change.
        break;
    }
    m_bUndoAvailable = false;
    enableCommand(IDM_UNDO, false);
    enableCommand(IDM_REDO, true);
}

void CPlaylist::Redo()
{
    // An edit that can still be undone has not been taken back, so there is nothing to redo.
    if (m_bUndoAvailable)
        return;
    switch (m_nLastEdit)
    {
    case UndoDelete:
    case UndoCut:
        ::SendMessageA(m_hList, LB_DELETESTRING, m_nFirst, 0);
        ::SendMessageA(m_hList, LB_SETCURSEL, m_nFirst, 0);
        break;
    case UndoMove:
        ::SendMessageA(m_hList, LB_INSERTSTRING, m_nFirst < m_nSecond ? m_nSecond + 1 : m_nSecond,
                       reinterpret_cast<LPARAM>(m_szUndo));
        ::SendMessageA(m_hList, LB_DELETESTRING, m_nFirst, 0);
        ::SendMessageA(m_hList, LB_SETCURSEL, m_nSecond, 0);
        break;
    case UndoPaste:
        ::SendMessageA(m_hList, LB_INSERTSTRING, m_nFirst, reinterpret_cast<LPARAM>(m_szClip));
        ::SendMessageA(m_hList, LB_SETCURSEL, m_nFirst, 0);
        break;
    default:
        break;
    }
    m_bUndoAvailable = true;
    enableCommand(IDM_UNDO, true);
    enableCommand(IDM_REDO, false);
}

// Keeps the text, cut to kEntryChars, for later FindNext calls, and beeps when nothing matches;
// FindNext stays silent.
int CPlaylist::Find(const char* text)
{
    strncpy(m_szSearch, text, kEntryChars);
    m_szSearch[kEntryChars] = 0;
    return search(true);
}

int CPlaylist::FindNext()
{
    if (!m_szSearch[0])
        return -1;
    return search(false);
}

int CPlaylist::search(bool beep)
{
    const SrkSearchOptions options = ReadSearchOptions();
    const int count = LineCount();
    const int selection = Selection();
    if (count <= 0)
        return -1;
    char key[kEntryChars + 1];
    strcpy(key, m_szSearch);
    if (!options.caseSensitive)
        Upper(key);
    int line;
    if (options.backwards)
        line = selection <= 0 ? count - 1 : selection - 1;
    else
        line = selection >= count - 1 || selection < 0 ? 0 : selection + 1;
    // One pass over the list at most: the walk ends at the selected line,
    // and also after every line has been tried (no selection, or a list
    // that changed under the walk).
    for (int tried = 0; tried < count && line != selection; ++tried)
    {
        char candidate[MAX_PATH + 1];
        // Copied because Upper changes the text in place and EntryName's buffer is reused on each
        // call.
        strcpy(candidate, EntryName(line, true, options.includePath));
        if (!options.caseSensitive)
            Upper(candidate);
        if (strstr(candidate, key))
            return line;
        if (options.backwards)
            line = line == 0 ? count - 1 : line - 1;
        else
            line = line == count - 1 ? 0 : line + 1;
    }
    if (beep)
        ::MessageBeep(MB_OK);
    return -1;
}

void CPlaylist::Sort()
{
    // Leaves the last line out, so the end line keeps its place.
    const int n = LineCount() - 1;
    if (n < 2)
        return;
    const bool fullPath = m_hMain && (::GetMenuState(::GetMenu(m_hMain), IDM_SHOW_FULL_PATH, MF_BYCOMMAND) & MF_CHECKED);
    ::SendMessageA(m_hList, WM_SETREDRAW, FALSE, 0);
    // A Shell sort: for 7 entries the gaps are 3 and 1. The last pass with gap 1 is a plain
    // insertion sort, which completes the order.
    for (int gap = n / 2; gap > 0; gap /= 2)
    {
        for (int i = gap; i < n; ++i)
        {
            char key[MAX_PATH + 1];
            // The entry that began at i moves down by gap with each exchange, so this copy of its
            // name stays valid through the inner loop.
            strcpy(key, EntryName(i, true, fullPath));
            for (int j = i - gap; j >= 0 && _stricmp(EntryName(j, true, fullPath), key) > 0; j -= gap)
            {
                // The two lines are exchanged with their full text, start modes included. Each
                // delete is followed by an insert at the same index, so the other lines keep their
                // indexes.
                char a[kEntryChars + 1], b[kEntryChars + 1];
                LineText(j, a);
                LineText(j + gap, b);
                ::SendMessageA(m_hList, LB_DELETESTRING, j, 0);
                ::SendMessageA(m_hList, LB_INSERTSTRING, j, reinterpret_cast<LPARAM>(b));
                ::SendMessageA(m_hList, LB_DELETESTRING, j + gap, 0);
                ::SendMessageA(m_hList, LB_INSERTSTRING, j + gap, reinterpret_cast<LPARAM>(a));
            }
        }
    }
    ::SendMessageA(m_hList, LB_SETCURSEL, 0, 0);
    SelectAdjusted(0);
    ::SendMessageA(m_hList, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(m_hList, nullptr, TRUE);
}

// Fills the list from text with one entry per line. A line that is too long empties the list and
// gives 0; files that can't be opened are left out, with a single message at the end, and still
// give 1.
int CPlaylist::LoadText(const char* text)
{
    Reset();
    char folder[MAX_PATH] = "";
    ::GetCurrentDirectoryA(sizeof folder, folder);
    bool partial = false;
    const char* p = text;
    while (*p)
    {
        const char* end = p;
        // Either character ends a line, so a CR LF pair yields an empty line between the two,
        // which is skipped below.
        while (*end && *end != '\r' && *end != '\n')
            ++end;
        const size_t length = static_cast<size_t>(end - p);
        if (length > static_cast<size_t>(kEntryChars))
        {
            Reset();
            return 0;
        }
        if (length > 0)
        {
            char line[MAX_PATH * 2];
            memcpy(line, p, length);
            line[length] = 0;
            char entry[MAX_PATH * 2];
            // A bare file name is taken from the current folder; a root such as "C:\" already ends
            // in a backslash and gets no second one.
            if (!strchr(line, '\\') && !strchr(line, '/') && !strchr(line, ':'))
                snprintf(entry, sizeof entry, "%s%s%s", folder,
                         folder[0] && folder[strlen(folder) - 1] == '\\' ? "" : "\\", line);
            else
                strcpy(entry, line);
            // The file to look for: the text up to the blank after the
            // extension (the start mode follows it).
            char file[MAX_PATH * 2];
            strcpy(file, entry);
            if (char* dot = strrchr(file, '.'))
            {
                if (char* blank = strchr(dot, ' '))
                    *blank = 0;
            }
            else
                partial = true;
            // Opened with no access rights, just to see whether the file is there. The length is
            // checked again because the folder may have made the entry too long.
            HANDLE h = ::CreateFileA(file, 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            if (h != INVALID_HANDLE_VALUE && strlen(entry) <= static_cast<size_t>(kEntryChars))
            {
                ::CloseHandle(h);
                ::SendMessageA(m_hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
            }
            else
            {
                if (h != INVALID_HANDLE_VALUE)
                    ::CloseHandle(h);
                partial = true;
            }
        }
        p = *end ? end + 1 : end;
    }
    if (partial)
        SrkMessageBox(IDS_PARTIAL_LOAD, MB_OK | MB_ICONEXCLAMATION);
    return 1;
}

void CPlaylist::MarkModified()
{
    m_bModified = true;
    UpdateTitle(m_hMain, g_srk.fileTitle);
}

bool CPlaylist::AppendStartMode(char* text, int mode)
{
    char number[16];
    snprintf(number, sizeof number, " %d", mode);
    // Checked before appending, so text is unchanged on failure. The caller's buffer must have
    // room for kEntryChars characters and the terminator.
    if (strlen(text) + strlen(number) > static_cast<size_t>(kEntryChars))
        return false;
    strcat(text, number);
    return true;
}

void CPlaylist::SetStartMode(int mode, bool all)
{
    if (!HasEntries())
        return;
    ::SendMessageA(m_hList, WM_SETREDRAW, FALSE, 0);
    const int selection = Selection();
    const int top = static_cast<int>(::SendMessageA(m_hList, LB_GETTOPINDEX, 0, 0));
    const int first = all ? 0 : selection;
    // Stops before the end line: with 4 lines, 0 to 2 are changed.
    const int last = all ? LineCount() - 2 : selection;
    // The test for i >= 0 keeps a missing selection, which is -1, from being used as a line.
    for (int i = first; i <= last && i >= 0; ++i)
    {
        char text[kEntryChars + 16];
        LineText(i, text);
        int old = 0;
        // Cuts off the old mode, so that a new one replaces it: "C:\a\song.wav 5" with mode 10
        // ends as "C:\a\song.wav 10". An entry that would get too long keeps its old line.
        ParseEntry(text, &old);
        if (!AppendStartMode(text, mode))
            continue;
        // ParseEntry turned the backslashes round, so they are put back before the line is stored.
        WindowsPath(text);
        ::SendMessageA(m_hList, LB_DELETESTRING, i, 0);
        ::SendMessageA(m_hList, LB_INSERTSTRING, i, reinterpret_cast<LPARAM>(text));
    }
    ::SendMessageA(m_hList, LB_SETCURSEL, selection, 0);
    SelectAdjusted(selection);
    ::SendMessageA(m_hList, LB_SETTOPINDEX, top, 0);
    ::SendMessageA(m_hList, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(m_hList, nullptr, TRUE);
    MarkModified();
    m_bApplyToAll = false;
}

void CPlaylist::MoveEntry(int source, int target)
{
    // The line is inserted before target, so both its own index and the one after it would leave
    // the order as it is.
    if (target == source || target == source + 1)
        return;
    char text[kEntryChars + 1];
    LineText(source, text);
    ::SendMessageA(m_hList, LB_INSERTSTRING, target, reinterpret_cast<LPARAM>(text));
    // Inserting above the source pushed it down by one; without this the wrong line would be
    // deleted.
    if (target < source)
        ++source;
    ::SendMessageA(m_hList, LB_SETCURSEL, source, 0);
    ::SendMessageA(m_hList, LB_DELETESTRING, source, 0);
    if (source < target)
        --target;
    SelectAdjusted(target);
    // The source index as it stands after the insertion: undo takes the
    // moved entry back from target to there.
    RecordUndo(UndoMove, source, target);
    MarkModified();
}

void CPlaylist::CopyEntryTo(int source, int target)
{
    if (target == source)
        return;
    char text[kEntryChars + 1];
    LineText(source, text);
    ::SendMessageA(m_hList, LB_INSERTSTRING, target, reinterpret_cast<LPARAM>(text));
    ::SendMessageA(m_hList, LB_SETCURSEL, target, 0);
    RecordUndo(UndoCopyDrag, source, target);
    MarkModified();
}

// Lets the delay dialog set the mode without handling the playlist itself; without a playlist it
// does nothing.
void SetStartMode(int mode, bool all)
{
    if (g_srk.playlist)
        g_srk.playlist->SetStartMode(mode, all);
}
