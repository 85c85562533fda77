// CPlaylist: the entries of the "Playlist" list of the main window and their
// editing. The list's strings are the entries (a media file's path, then
// optionally a blank and the start mode); its last string is always the end
// line. The object also holds the player state that the playback control
// drives.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The longest entry text, in characters.
const int kEntryChars = 259;
// Files are added or dropped only while the list holds fewer lines.
const int kMaxLines = 1000;

enum EntryKind
{
    KindNone = 0,
    KindWave = 2,
    KindMidi = 3,
    KindWork = 4,
    KindBundle = 6
};

enum UndoKind
{
    UndoNone = 0,
    UndoDelete = 1,
    UndoMove = 2,
    UndoCut = 3,
    UndoCopyDrag = 4,
    UndoPaste = 5
};

class CPlaylist
{
public:
    explicit CPlaylist(HWND main);

    // Handles filled in by the window creation.
    HWND m_hMain, m_hList = nullptr, m_hScan = nullptr, m_hReadout = nullptr;
    HMENU m_hPopup = nullptr, m_hPopupEntry = nullptr;
    HBRUSH m_hBlack = nullptr;

    // Undo record.
    int m_nLastEdit = UndoNone, m_nFirst = 0, m_nSecond = 0;
    int m_nPlayedIndex = 0;
    int m_nPosition = 0;
    int m_nSecondsElapsed = 0, m_nStartMode = 0;
    char m_szUndo[kEntryChars + 1] = "";
    char m_szClip[kEntryChars + 1] = "";
    char m_szSearch[kEntryChars + 1] = "";
    bool m_bUndoAvailable = false;

    // Player state.
    bool m_bStopRequested = false, m_bPlaying = false, m_bMediumOpen = false;
    bool m_bEndedBySeq = false, m_bEndedByMci = false, m_bStopped = false;
    bool m_bRestartPending = false, m_bScanDone = false, m_bResumeAfterScan = false;
    bool m_bScanning = false;

    bool m_bModified = false;
    bool m_bDelayRunning = false, m_bApplyToAll = false, m_bDragSelection = false;
    bool m_bRecentOpen = false, m_bCommandLineOpen = false, m_bLoopAtEnd = false;

    // The kind of an entry (by its extension) and its start mode. Turns every
    // backslash after the first character into a slash and cuts the text at
    // the blank after the extension. Without a '.' it returns KindNone and
    // leaves text and mode alone.
    static int ParseEntry(char* text, int* startMode);
    // Undoes what ParseEntry did to the separators: the slashes after the
    // first character become backslashes again, so that the entry's path
    // reads as the Windows path it is.
    static void WindowsPath(char* text);
    // The kind named by the extension that starts at ext (up to a blank or
    // the end), without regard to case.
    static int KindOfExtension(const char* ext);
    // Appends a blank and the start mode to a parsed entry text (its buffer
    // holds at least kEntryChars + 16 characters); false, text unchanged,
    // when the entry would grow beyond kEntryChars, so that it could not be
    // saved or cued.
    static bool AppendStartMode(char* text, int mode);

    int LineCount() const;
    int Selection() const;
    // The raw text of a line into buffer (kEntryChars + 1); false when the
    // line does not exist or is too long.
    bool LineText(int index, char* buffer) const;
    // The line's text, raw or parsed; parsed without path is the file name
    // without folder and extension. Valid until the next call.
    const char* EntryName(int index, bool parsed, bool withPath);

    // The index to select instead of index at the end of the list under
    // Loop at End; selects it.
    int LoopAdjusted(int index) const;
    void SelectAdjusted(int index);

    // Clears the list and puts the end line in.
    void Reset();
    void AppendEndLine();
    bool HasEntries() const { return LineCount() > 1; }
    bool IsEndLine(int index) const { return index == LineCount() - 1; }

    int AddFile(const char* path);
    void InsertAtSelection(const char* text);
    void DeleteSelected();
    void CutEntry(int index);
    void CopyEntry(int index);
    void PasteEntry(int index);

    void RecordUndo(int kind, int first, int second);
    void Undo();
    void Redo();

    int Find(const char* text);
    int FindNext();
    void Sort();

    // Replaces the entries by the lines of a playlist file's text (the end
    // line is not added). 0 for a line over kEntryChars characters; lines
    // naming missing files are dropped with message 35.
    int LoadText(const char* text);

    // Gives every entry (all) or the selected one the start mode.
    void SetStartMode(int mode, bool all);
    // A drag move or copy from source onto target, as the list's button-up
    // does it.
    void MoveEntry(int source, int target);
    void CopyEntryTo(int source, int target);

    // Marks the playlist modified and shows it in the title.
    void MarkModified();

private:
    int search(bool beep);
    void enableCommand(UINT command, bool enable) const;
    char m_szName[MAX_PATH + 1] = "";
};

// Gives every entry or the selected one its start mode; the program's
// function behind the playback-mode commands and SETDELAY.
void SetStartMode(int mode, bool all);
