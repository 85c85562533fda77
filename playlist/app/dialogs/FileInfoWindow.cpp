/*
 * Shows the selected playlist line's path and the texts of the song in g_srk in a modeless dialog,
 * and its statistics on a button. FileInfoProc fills and places the window at WM_INITDIALOG, fits
 * the comments box at each resize and saves the placement at WM_DESTROY. g_srk.fileInfo holds the
 * one window: OpenFileInfoWindow does nothing while it is set, and destroying the window clears
 * it. The texts are read once at creation, but the statistics are worked out from the current song
 * at each press.
 */
#include "playlist/app/dialogs/FileInfoWindow.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "playlist/app/model/Playlist.h"
#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/program/SrkIds.h"
#include "playlist/app/settings/SrkSettings.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqBag.h"
#include "seqeng/model/song/SeqBagSet.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

namespace {

// Adds up the lengths of all streams of all tracks; a song without tracks gives 0.
unsigned long CountSongEvents(CSeq* song)
{
    unsigned long events = 0;
    CIntToTrackPtrDict* tracks = song->GetTracks();
    for (int t = 0; t < tracks->GetCount(); ++t)
    {
        CStreamPtrArray* streams = tracks->GetAt(t)->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
            events += static_cast<unsigned long>(streams->GetAt(s)->GetLength());
    }
    return events;
}

void FillTexts(HWND window)
{
    CPlaylist* p = g_srk.playlist;
    char path[kEntryChars + 1] = "";
    // Without a playlist or a selected line the path stays empty, which clears the field.
    if (p && p->LineText(p->Selection(), path))
    {
        int mode = 0;
        CPlaylist::ParseEntry(path, &mode);
        CPlaylist::WindowsPath(path);
    }
    ::SetDlgItemTextA(window, IDC_INFO_PATH, path);
    CSeq* song = g_srk.song;
    if (!song)
        return;
    // The control ids from IDC_INFO_TITLE on must be consecutive and in this order, since the loop
    // adds the index to the first. A null string shows as empty text.
    CString* texts[7] = {song->GetTitleString(),    song->GetSubTitleString(), song->GetInstructionsString(),
                         song->GetAuthorString(),   song->GetCopyrightString(), song->GetKeywordsString(),
                         song->GetCommentsString()};
    for (int i = 0; i < 7; ++i)
        ::SetDlgItemTextA(window, IDC_INFO_TITLE + i, texts[i] ? static_cast<const char*>(*texts[i]) : "");
}

// Keeps the box's top left corner and stretches it to the window, with equal side margins. With a
// client area of 400 by 300, the box at 10, 100 and a scroll bar height of 16, it becomes 380 wide
// and 300 - 100 - 12 = 188 high.
void LayoutComments(HWND window)
{
    HWND comments = ::GetDlgItem(window, IDC_INFO_COMMENTS);
    if (!comments)
        return;
    RECT client, r;
    ::GetClientRect(window, &client);
    ::GetWindowRect(comments, &r);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    ::MoveWindow(comments, r.left, r.top, client.right - 2 * r.left,
                 client.bottom - r.top - ::GetSystemMetrics(SM_CYHSCROLL) * 3 / 4, TRUE);
}

void ShowStats(HWND window)
{
    char text[512];
    bool hasData = false;
    // A song without the record gives no sign at all, while a record too short to read gives a
    // beep.
    if (!g_srk.song || !FileStatsText(g_srk.song, text, sizeof text, &hasData))
        return;
    if (!hasData)
        ::MessageBeep(MB_OK);
    else if (SrkBoxSink)
        SrkBoxSink(window, text, SrkString(IDS_FILE_STATS_TITLE), MB_OK, IDS_FILE_STATS);
    else
        ::MessageBoxA(window, text, SrkString(IDS_FILE_STATS_TITLE), MB_OK);
    ::SetFocus(window);
}

} // namespace

void CreationTimeText(int32_t seconds, char* text, size_t size)
{
    const time_t t = static_cast<time_t>(seconds);
    // Negative values skip the conversion. The text from asctime lies in a buffer that the next
    // call overwrites, so it is copied out at once.
    const struct tm* local = seconds >= 0 ? localtime(&t) : nullptr;
    const char* date = local ? asctime(local) : nullptr;
    // A time the conversion refuses (before 1970) gets a fixed text rather
    // than a null pointer in the format.
    snprintf(text, size, "%s", date ? date : "(unknown)\n");
}

bool FileStatsText(CSeq* song, char* text, size_t size, bool* hasData)
{
    CSeqBag* bag = nullptr;
    *hasData = false;
    if (!song->GetBags()->Find("FILESTATS", &bag) || !bag)
        return false;
    // The record is 16 bytes; a shorter bag has none of its fields.
    if (!bag->GetDataPtr() || bag->GetDataLength() < 16)
        return true;
    *hasData = true;
    // The fields lie at offsets 4, 8 and 12; the first four bytes are not used. They are copied
    // because the bag's bytes need not be aligned for direct reading.
    int32_t created;
    uint32_t editing, revision;
    memcpy(&created, bag->GetDataPtr() + 4, 4);
    memcpy(&editing, bag->GetDataPtr() + 8, 4);
    memcpy(&revision, bag->GetDataPtr() + 12, 4);
    char date[64];
    CreationTimeText(created, date, sizeof date);
    // The resource string is the format, so it must take a string, three ints and two unsigned
    // longs in this order. The editing time is in seconds: 3725 gives 1, 2 and 5 for hours,
    // minutes and seconds.
    snprintf(text, size, SrkString(IDS_FILE_STATS), date, static_cast<int>(editing / 3600),
             static_cast<int>(editing / 60 % 60), static_cast<int>(editing % 60), static_cast<unsigned long>(revision),
             CountSongEvents(song));
    return true;
}

INT_PTR CALLBACK FileInfoProc(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    try
    {
        switch (message)
        {
        case WM_INITDIALOG:
        {
            FillTexts(window);
            const SrkPlacement place = ReadFileInfoPlacement();
            ::MoveWindow(window, place.x, place.y, place.cx, place.cy, FALSE);
            // Needed besides WM_SIZE, which does not come when the saved size equals the one the
            // window already has.
            LayoutComments(window);
            return TRUE;
        }
        case WM_SIZE:
            LayoutComments(window);
            return TRUE;
        case WM_CLOSE:
            ::OutputDebugStringA("FileInfoProc_OnClose\n");
            ::DestroyWindow(window);
            return TRUE;
        case WM_COMMAND:
            // The window is modeless, so it ends by DestroyWindow; EndDialog is for modal dialogs.
            if (LOWORD(wParam) == IDCANCEL)
            {
                ::DestroyWindow(window);
                return TRUE;
            }
            if (LOWORD(wParam) == IDC_INFO_STATS)
            {
                ShowStats(window);
                return TRUE;
            }
            break;
        case WM_DESTROY:
        {
            // The window still has its rectangle during WM_DESTROY, so every way of closing it
            // saves the placement here.
            RECT r;
            ::GetWindowRect(window, &r);
            WritePlacement("FileInfo", r);
            if (g_srk.fileInfo == window)
                g_srk.fileInfo = nullptr;
            return TRUE;
        }
        default:
            break;
        }
    }
    catch (...)
    {
    }
    return FALSE;
}

void OpenFileInfoWindow(HWND main)
{
    if (g_srk.fileInfo)
        return;
    // The handle is stored only when creation returns, so g_srk.fileInfo is still null while
    // WM_INITDIALOG runs. The window is then shown without being activated.
    g_srk.fileInfo = ::CreateDialogParamA(g_srk.instance, "FILEINFO", main, FileInfoProc, 0);
    if (g_srk.fileInfo)
        ::ShowWindow(g_srk.fileInfo, SW_SHOWNA);
    else
        SrkMessageBox(IDS_DIALOG_ERROR, MB_OK | MB_ICONEXCLAMATION);
}

void CloseFileInfoWindow()
{
    // DestroyWindow sends WM_DESTROY before it returns, so the placement is saved by then.
    if (g_srk.fileInfo)
        ::DestroyWindow(g_srk.fileInfo);
    g_srk.fileInfo = nullptr;
}
