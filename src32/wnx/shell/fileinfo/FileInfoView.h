// The file information view: a form in an MDI window ("FILEINFO.1") over
// the song's descriptive texts (Title, Subtitle, Instructions, Author,
// Copyright, Keywords, Comments) with a button for the song's statistics.
// At most one is open; the song keeps whether it was open when saved.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/shell/views/AppView.h"

class CSeq;

extern const char kFileInfoClass[]; // "FILEINFO.1"

class CFileInfoView : public CAppView
{
public:
    CAppViewFactory* GetFactory() override;
    HWND GetHwnd() override { return m_window; }
    long GetHelpId() override { return 117; }
    CTrkEvtSelection* GetSelection() override { return nullptr; }
    int WantsPlainKeys() override { return 1; }
    // The window's placement, 44 bytes.
    int SaveState(CFile* file) override;
    int LoadState(CFile* file, const GUID* guid, long length, int fromLayout) override;
    int CanPrint() override { return 1; }
    int Print() override;
    int PrintPreview() override;
    void BeforeSave() override;

    // The edits' texts into the song / the song's texts into the edits
    // (the latter counts no change).
    void CopyTextsToSong(CSeq* song);
    void FillFromSong(CSeq* song);

    HWND m_window = nullptr;
    // The control that had the focus last.
    int m_lastFocus = 6;
    // Set while the form is filled from the song.
    bool m_filling = false;
};

// The live view and its window; null while closed.
extern CFileInfoView* FileInfoView;
extern HWND FileInfoWindow;

// The class "FILEINFO.1": information icon, arrow cursor, button face.
int RegisterFileInfoClass();
// The label column's width for the program's dialog font: the widest label
// and one average character; it never shrinks within a run.
int FileInfoLabelWidth();
