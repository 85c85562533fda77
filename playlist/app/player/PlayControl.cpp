/*
 * Drives playback of the selected entry through the flags in CPlaylist and the player in
 * g_srk.medium. CueEntry parses the selected line, makes a player and opens it; PlayEntry starts
 * it, StopEntry halts it but leaves it open, and CloseEntry closes it. The end of an entry is only
 * noted, by PollSequencerIdle or OnMciNotify; OnPlaylistTimer then steps to the next line, cues it
 * and starts it. An open medium must be closed before the next CueEntry, because MakePlayer
 * deletes the earlier player of the same class.
 */
#include "playlist/app/player/PlayControl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "playlist/app/dialogs/FileDialogs.h"
#include "playlist/app/dialogs/FileInfoWindow.h"
#include "playlist/app/media/AutoSysx.h"
#include "playlist/app/media/MciFile.h"
#include "playlist/app/media/WrkFile.h"
#include "playlist/app/model/Playlist.h"
#include "playlist/app/player/RandomPick.h"
#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/program/SrkIds.h"
#include "playlist/app/window/Buttons.h"
#include "playlist/app/window/Title.h"
#include "seqeng/realtime/transport/Transport.h"

namespace {

// Dereferences without a test, so g_srk.playlist must be set before the functions here are called.
CPlaylist& P()
{
    return *g_srk.playlist;
}

// What the readout and the scan bar showed last.
char s_lastText[64] = "";
// Starts at -1, outside the bar's 0 to 100, so that the first position shown counts as a change.
int s_lastPosition = -1;

void SetScanBar(int position, bool redraw)
{
    if (g_srk.scanBar)
        ::SetScrollPos(g_srk.scanBar, SB_CTL, position, redraw);
}

void SetReadout(const char* text)
{
    if (g_srk.readout)
        ::SetWindowTextA(g_srk.readout, text);
}

void EnableCommands(const UINT* ids, size_t count, bool enable)
{
    for (size_t i = 0; i < count; ++i)
        EnableCommand(ids[i], enable);
}

// CueEntry turns these off first and on again only for an entry that is not a wave.
const UINT kSongDisplayCommands[] = {IDM_SHOW_FILE_INFO, IDM_TIME_HMSF, IDM_TIME_MBT};
const UINT kCuedCommands[] = {IDM_SAVE, IDM_SAVE_AS, IDM_CUT, IDM_COPY, IDM_DELETE, IDM_FIND,
                              IDM_FIND_NEXT, IDM_REWIND, IDM_ALL_AUTO, IDM_ALL_WAIT_KEY, IDM_ALL_DELAY};

// Makes the player for kind, freeing the previous player of its class.
CMediaFile* MakePlayer(int kind, const char* path)
{
    // Waves and songs have a slot each, so making one kind leaves the other kind's player alive.
    if (kind == KindWave)
    {
        delete g_srk.wavePlayer;
        g_srk.wavePlayer = new CWaveFile(g_srk.main, path);
        return g_srk.wavePlayer;
    }
    if (kind == KindMidi || kind == KindWork || kind == KindBundle)
    {
        delete g_srk.songPlayer;
        g_srk.songPlayer = new CWrkFile(path);
        return g_srk.songPlayer;
    }
    // KindNone ends here; CueEntry then gives up without touching g_srk.medium.
    return nullptr;
}

} // namespace

// Paints straight into the button's DC. The down state is not stored here, so callers draw the
// button again when playback changes.
void RedrawButton(int id, bool down)
{
    if (HWND button = g_srk.main ? ::GetDlgItem(g_srk.main, id) : nullptr)
    {
        HDC dc = ::GetDC(button);
        DrawButtonFace(g_srk.main, id, down, !::IsWindowEnabled(button), dc);
        ::ReleaseDC(button, dc);
    }
}

// Clears the counters along with the timer. It has to run before CueEntry, which sets the start
// mode and timer of the new entry.
void CancelDelay(HWND main)
{
    P().m_nSecondsElapsed = 0;
    P().m_nStartMode = 0;
    if (main)
        ::KillTimer(main, kDelayTimer);
    P().m_bDelayRunning = false;
}

// Returns 1 only with the medium open and ready for PlayEntry. A missing selection, the end line,
// an unknown kind and a failed Open give 0.
int CueEntry(HWND main)
{
    CPlaylist& p = P();
    EnableCommands(kSongDisplayCommands, 3, false);
    const int selection = p.Selection();
    if (selection < 0 || p.IsEndLine(selection))
        return 0;
    HCURSOR old = ::SetCursor(::GetActiveWindow() == main || !main
                                  ? ::LoadCursor(nullptr, IDC_WAIT)
                                  : ::LoadCursorA(g_srk.instance, MAKEINTRESOURCEA(IDC_WAIT_INACTIVE)));
    SetReadout("");
    char path[kEntryChars + 1];
    p.LineText(selection, path);
    // ParseEntry leaves the mode alone for a text without a '.', so it needs a value beforehand.
    int mode = 0;
    const int kind = CPlaylist::ParseEntry(path, &mode);
    p.m_nStartMode = mode;
    // A positive mode is a delay in timer ticks of one second. The first line gets none, and if
    // the timer cannot be had the entry goes without its delay.
    if (mode > 0 && selection != 0)
    {
        if (main && ::SetTimer(main, kDelayTimer, 1000, nullptr))
            p.m_bDelayRunning = true;
        else
        {
            SrkMessageBox(IDS_TIMER_FAILED, MB_OK);
            p.m_nStartMode = 0;
        }
    }
    CMediaFile* player = MakePlayer(kind, path);
    if (!player)
    {
        ::SetCursor(old);
        return 0;
    }
    // Set before Open has succeeded, so the pointer alone does not mean an open medium;
    // m_bMediumOpen, set further down, does. Code that uses the medium tests both.
    g_srk.medium = player;
    if (!player->Open())
    {
        RedrawButton(IDB_PLAY, false);
        RedrawButton(IDB_NEXT, false);
        RedrawButton(IDB_PREVIOUS, false);
        ::SetCursor(old);
        SrkMessageBox(IDS_CORRUPT_ENTRY, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (kind != KindWave)
    {
        if (IsCommandChecked(IDM_SHOW_FILE_INFO))
        {
            OpenFileInfoWindow(main);
            ::SetFocus(g_srk.list);
        }
        SendAutoSendSysxBanks(g_srk.song);
        p.m_bStopRequested = false;
        p.m_nPosition = 0;
        player->Scan(0);
        // Makes the next OnPlaylistTimer call use up this scan before it looks at the end and
        // restart flags.
        p.m_bScanDone = true;
        ShowTimeAtThumb();
        SetScanBar(0, true);
        EnableCommands(kSongDisplayCommands, 3, true);
    }
    // Must precede ShowPosition below, which returns at once while the flag is clear.
    p.m_bMediumOpen = true;
    player->FindMediaLength();
    p.m_bScanning = false;
    p.m_nPosition = 0;
    EnableCommands(kCuedCommands, sizeof kCuedCommands / sizeof kCuedCommands[0], true);
    if (main)
        ::SetFocus(main);
    ::SetCursor(old);
    player->SetHmsf(IsCommandChecked(IDM_TIME_HMSF) || !main ? 1 : 0);
    ShowPosition();
    return 1;
}

// May be called repeatedly: m_bMediumOpen lets Close run once per opening. The player object
// itself lives on until MakePlayer replaces it.
void CloseEntry(HWND main)
{
    CPlaylist& p = P();
    if (p.m_bMediumOpen && g_srk.medium)
    {
        g_srk.medium->Close();
        p.m_bMediumOpen = false;
    }
    if (main)
        ::KillTimer(main, kDelayTimer);
    p.m_bDelayRunning = false;
    CloseFileInfoWindow();
}

void StopEntry(HWND main)
{
    CPlaylist& p = P();
    // Comes before the test for playing, so that Stop also ends a countdown when nothing plays
    // yet.
    CancelDelay(main);
    if (!p.m_bPlaying)
        return;
    RedrawButton(IDB_PLAY, false);
    EnableButton(IDB_DELETE, true);
    EnableCommand(IDM_CUT, true);
    EnableCommand(IDM_DELETE, true);
    // Cleared before Stop, because OnMciNotify can take a notification that finds it set for the
    // entry's natural end and so cause a step to the next line.
    p.m_bPlaying = false;
    p.m_bStopped = true;
    if (g_srk.medium)
        g_srk.medium->Stop();
    EnableCommand(IDM_MIDI_DEVICES, true);
    EnableCommand(IDM_SORT, true);
}

void StopAndClose(HWND main)
{
    StopEntry(main);
    CloseEntry(main);
}

// Returns 0 only when the medium refused to play; with nothing open it returns 1 and does nothing.
// Callers that close the entry on 0 rely on this difference.
int PlayEntry(HWND main)
{
    CPlaylist& p = P();
    RedrawButton(IDB_NEXT, false);
    if (p.m_bPlaying)
    {
        // Playing already (a double click on the playing line): no restart
        // may wait for the next stop, which would undo that stop.
        p.m_bRestartPending = false;
        return 1;
    }
    if (!p.m_bMediumOpen || !g_srk.medium)
        return 1;
    RedrawButton(IDB_PLAY, !p.IsEndLine(p.Selection()));
    if (!g_srk.medium->Play())
    {
        SrkMessageBox(IDS_PLAYBACK_ERROR, MB_OK | MB_ICONEXCLAMATION);
        RedrawButton(IDB_PLAY, false);
        return 0;
    }
    // Locks the commands that would remove or reorder lines, or change the devices, during
    // playback; StopEntry unlocks them.
    EnableButton(IDB_DELETE, false);
    EnableCommand(IDM_CUT, false);
    EnableCommand(IDM_DELETE, false);
    p.m_bPlaying = true;
    p.m_bStopped = false;
    // The restart that waited for this start has happened.
    p.m_bRestartPending = false;
    EnableCommand(IDM_MIDI_DEVICES, false);
    EnableCommand(IDM_SORT, false);
    return 1;
}

// Moves only the selection; the caller closes the old entry beforehand and cues the new one if it
// wants to play it.
void SelectNeighbour(HWND main, bool next, bool randomAllowed)
{
    CPlaylist& p = P();
    CancelDelay(main);
    RedrawButton(IDB_NEXT, next);
    const int count = p.LineCount();
    const int selection = p.Selection();
    if (IsCommandChecked(IDM_RANDOMIZE) && randomAllowed)
    {
        // The count includes the end line, so more than 2 means at least two entries to pick from.
        if (count > 2)
            p.SelectAdjusted(PickRandomLine(count, selection));
    }
    else if (next)
        p.SelectAdjusted(selection + 1);
    else if (count > 1)
        p.SelectAdjusted(selection <= 1 ? 0 : selection - 1);
    if (g_srk.fileInfo && !p.m_bPlaying)
        CloseFileInfoWindow();
    // The end that led here is dealt with; left set, these flags would make OnPlaylistTimer step
    // once more.
    p.m_bEndedBySeq = false;
    p.m_bEndedByMci = false;
}

void ShowPosition()
{
    CPlaylist& p = P();
    if (!p.m_bMediumOpen || !g_srk.medium)
        return;
    // Also writes the current position into m_nPosition, which OnScanBar takes as its starting
    // point.
    const char* text = g_srk.medium->PositionText(&p.m_nPosition);
    if (p.m_bScanning)
    {
        SetScanBar(p.m_nPosition, false);
        return;
    }
    // Text and position are compared with what was shown last, so that repeated polling does not
    // redraw unchanged controls.
    if (strcmp(text, s_lastText) != 0)
    {
        // Copies at most 63 characters; the last byte of the static buffer is zero from the start
        // and stays the terminator.
        strncpy(s_lastText, text, sizeof s_lastText - 1);
        SetReadout(text);
    }
    if (p.m_nPosition != s_lastPosition)
    {
        s_lastPosition = p.m_nPosition;
        SetScanBar(p.m_nPosition, true);
    }
}

void ShowTimeAtThumb()
{
    if (P().m_bMediumOpen && g_srk.medium)
        SetReadout(g_srk.medium->TimeTextAtPercent(P().m_nPosition));
}

void PollSequencerIdle()
{
    CPlaylist& p = P();
    // Only notes the end; stopping, closing and stepping on are left to OnPlaylistTimer.
    if (CTransport::Idle() == 1)
    {
        p.m_bEndedBySeq = true;
        p.m_bPlaying = false;
        RedrawButton(IDB_PLAY, false);
    }
    if (p.m_bPlaying && !p.m_bEndedByMci)
        ShowPosition();
}

void OnMciNotify(HWND main, WPARAM flags)
{
    CPlaylist& p = P();
    // A notification counts as the natural end only if the entry plays and neither a requested
    // stop nor a scan explains it. Both flags are then cleared, so that they cover one
    // notification.
    if (!p.m_bPlaying || p.m_bStopRequested || p.m_bScanning)
        p.m_bStopped = true;
    else
        p.m_bEndedByMci = true;
    p.m_bStopRequested = false;
    p.m_bScanning = false;
}

// Handles one matter per call, in this order: countdown, finished scan, ended entry, waiting
// restart.
void OnPlaylistTimer(HWND main, UINT id)
{
    CPlaylist& p = P();
    if (id == kDelayTimer && !p.m_bPlaying)
    {
        // With a start mode of 3 the ticks put 3, 2 and 1 into the text, and the fourth tick
        // starts the entry.
        if (p.m_nSecondsElapsed != p.m_nStartMode)
        {
            ++p.m_nSecondsElapsed;
            char text[64];
            snprintf(text, sizeof text, SrkString(IDS_DELAY_COUNTDOWN), p.m_nStartMode - p.m_nSecondsElapsed + 1);
            SetReadout(text);
        }
        else
        {
            ::KillTimer(main, kDelayTimer);
            p.m_bDelayRunning = false;
            PlayEntry(main);
            p.m_nSecondsElapsed = 0;
            p.m_nStartMode = 0;
        }
        return;
    }
    if (p.m_bScanDone)
    {
        p.m_bScanDone = false;
        // Playback that OnScanBar interrupted is taken up again here, on the call after the scan.
        if (p.m_bResumeAfterScan)
        {
            PlayEntry(main);
            p.m_bResumeAfterScan = false;
        }
        return;
    }
    if (p.m_bEndedByMci || p.m_bEndedBySeq)
    {
        StopEntry(main);
        CloseEntry(main);
        SelectNeighbour(main, true, true);
        CueEntry(main);
        // A start mode of -1 leaves the entry cued but not started. Recording its index lets the
        // Play button start it without closing and cueing it again.
        if (p.m_nStartMode == -1)
        {
            p.m_nPlayedIndex = p.Selection();
            RedrawButton(IDB_NEXT, false);
            return;
        }
        // The countdown above will start the entry when its time is up.
        if (p.m_bDelayRunning)
            return;
        // On the end line CueEntry opened nothing, so this call starts nothing and the playlist
        // comes to rest.
        PlayEntry(main);
        return;
    }
    // Starts the line chosen in the list during playback, once the old entry has stopped.
    if (p.m_bRestartPending && p.m_bStopped)
    {
        p.m_bRestartPending = false;
        PlayEntry(main);
    }
}

void OnScanBar(HWND main, int request, int thumb)
{
    CPlaylist& p = P();
    if (!p.m_bMediumOpen || !g_srk.medium)
        return;
    int position = p.m_nPosition;
    // Clamps to 0 to 100 (1 - 2 becomes 0, 95 + 12 becomes 100) and scans there. A playing entry
    // is stopped first, but stays open for the scan; m_bResumeAfterScan and m_bScanDone together
    // have OnPlaylistTimer start it again.
    auto scan = [&](int to) {
        position = to < 0 ? 0 : to > 100 ? 100 : to;
        if (p.m_bPlaying)
        {
            p.m_bResumeAfterScan = true;
            StopEntry(main);
            p.m_bScanning = true;
            g_srk.medium->Scan(position);
            p.m_bScanDone = true;
        }
        else
            g_srk.medium->Scan(position);
        p.m_bScanning = false;
    };
    switch (request)
    {
    case SB_LINELEFT:
        scan(position - 2);
        break;
    case SB_PAGELEFT:
        scan(position - 12);
        break;
    case SB_LINERIGHT:
        scan(position + 2);
        break;
    case SB_PAGERIGHT:
        scan(position + 12);
        break;
    // The thumb was let go: only now is the medium moved, and tracking ends so that ShowPosition
    // updates the readout again.
    case SB_THUMBPOSITION:
        if (p.m_bPlaying)
        {
            p.m_bResumeAfterScan = true;
            StopEntry(main);
        }
        p.m_bScanning = false;
        g_srk.medium->Scan(thumb);
        p.m_bScanDone = true;
        break;
    case SB_THUMBTRACK:
        // While dragging only the display follows the thumb. The flag keeps ShowPosition from
        // overwriting the readout with the playing time.
        p.m_bScanning = true;
        position = thumb;
        break;
    case SB_TOP:
        position = 0;
        break;
    case SB_BOTTOM:
        position = 100;
        break;
    default:
        break;
    }
    p.m_nPosition = position;
    ShowTimeAtThumb();
    SetScanBar(position, true);
}

void OnListSelectionChange(HWND main)
{
    CPlaylist& p = P();
    // The flag swallows a single selection change, so that the entry in hand is neither stopped
    // nor cued anew.
    if (p.m_bDragSelection)
    {
        p.m_bDragSelection = false;
        return;
    }
    CancelDelay(main);
    // Has to be noted before StopEntry clears m_bPlaying; OnPlaylistTimer then starts the newly
    // cued line.
    if (p.m_bPlaying)
        p.m_bRestartPending = true;
    StopEntry(main);
    CloseEntry(main);
    CueEntry(main);
    p.m_nPosition = 0;
    ShowPosition();
    p.m_nPlayedIndex = p.Selection();
}

void OnListDoubleClick(HWND main)
{
    CPlaylist& p = P();
    if (p.m_bPlaying)
        p.m_bRestartPending = true;
    // Cues nothing itself: it starts the medium that is already open.
    PlayEntry(main);
    p.m_nPosition = 0;
    ShowPosition();
    p.m_nPlayedIndex = p.Selection();
}

void Rewind(HWND main)
{
    CPlaylist& p = P();
    if (p.m_bPlaying)
        return;
    // A selection that moved since the last cue means that the open medium belongs to another
    // line; it is closed so that the selected one gets cued and rewound.
    if (p.Selection() != p.m_nPlayedIndex)
        CloseEntry(main);
    if (!p.m_bMediumOpen)
        CueEntry(main);
    ::SetFocus(g_srk.list);
    p.m_nPlayedIndex = p.Selection();
    p.m_bStopRequested = false;
    p.m_nPosition = 0;
    if (p.m_bMediumOpen && g_srk.medium)
        g_srk.medium->Scan(0);
    p.m_bScanDone = true;
    ShowTimeAtThumb();
    SetScanBar(0, true);
}

void ShowFoundLine(HWND main, int line)
{
    CPlaylist& p = P();
    // -1 stands for no match and keeps the current line selected.
    if (line == -1)
    {
        p.SelectAdjusted(p.Selection());
        return;
    }
    // Without playback only the selection moves; the Play button cues the line later.
    if (!p.m_bPlaying)
    {
        p.SelectAdjusted(line);
        return;
    }
    StopEntry(main);
    // The old medium's notification may be handled after PlayEntry has set m_bPlaying again; this
    // flag makes OnMciNotify take it for a stop and not for the end of the new entry.
    if (g_srk.medium && g_srk.medium->IsMci())
        p.m_bStopRequested = true;
    CloseEntry(main);
    p.SelectAdjusted(line);
    CueEntry(main);
    p.m_nPosition = 0;
    ShowPosition();
    PlayEntry(main);
    p.m_bEndedBySeq = false;
    p.m_bEndedByMci = false;
}

namespace {

// Previous or next while playing: the neighbour is cued and played.
void StepWhilePlaying(HWND main, bool next)
{
    CPlaylist& p = P();
    StopEntry(main);
    // Marks the late notification as a stop, as in ShowFoundLine.
    if (g_srk.medium && g_srk.medium->IsMci())
        p.m_bStopRequested = true;
    CloseEntry(main);
    // Random choice is ruled out, so the step goes to the adjacent line even under Randomize.
    SelectNeighbour(main, next, false);
    CueEntry(main);
    p.m_nPosition = 0;
    ShowPosition();
    p.m_bRestartPending = true;
    p.m_nPlayedIndex = p.Selection();
    if (!PlayEntry(main))
        CloseEntry(main);
    // Dropped even if the start failed, so that OnPlaylistTimer does not try the same entry again.
    p.m_bRestartPending = false;
}

void DeleteSelectedEntry(HWND main)
{
    CPlaylist& p = P();
    if (p.m_bPlaying)
        return;
    // The cued medium belongs to the line about to go, so it is closed first.
    if (p.m_bMediumOpen)
        CloseEntry(main);
    const int selection = p.Selection();
    if (selection < 0 || p.IsEndLine(selection))
        return;
    // Recorded while the line still exists, since DeleteSelected removes it from the list.
    p.RecordUndo(UndoDelete, selection, -1);
    p.DeleteSelected();
    p.MarkModified();
    if (!p.HasEntries())
        EnableAllButtons(false);
}

} // namespace

void OnButtonCommand(HWND main, int id)
{
    CPlaylist& p = P();
    switch (id)
    {
    case IDB_PREVIOUS:
        if (p.m_bPlaying)
            StepWhilePlaying(main, false);
        else
        {
            // Away from the start the first press only rewinds; a press at position 0 goes to the
            // line before.
            if (p.m_nPosition != 0)
                Rewind(main);
            else
                SelectNeighbour(main, false, false);
            EnableCommand(IDM_CUT, true);
            EnableCommand(IDM_DELETE, true);
            EnableButton(IDB_DELETE, true);
        }
        ::SetFocus(g_srk.list);
        break;
    case IDB_NEXT:
        if (p.m_bPlaying)
            StepWhilePlaying(main, true);
        else
            SelectNeighbour(main, true, false);
        ::SetFocus(g_srk.list);
        break;
    case IDB_PLAY:
        if (p.m_bPlaying)
            break;
        // m_nPlayedIndex is the line last cued or played. If the selection has left it, the open
        // medium is the wrong one and is closed, which makes the next test cue the selected line.
        if (p.Selection() != p.m_nPlayedIndex)
            CloseEntry(main);
        if (!p.m_bMediumOpen)
            CueEntry(main);
        if (!PlayEntry(main))
            CloseEntry(main);
        ::SetFocus(g_srk.list);
        p.m_nPlayedIndex = p.Selection();
        break;
    case IDB_STOP:
        // The medium stays open, so Play on the same line needs no new cueing.
        StopEntry(main);
        ::SetFocus(g_srk.list);
        p.m_nPlayedIndex = p.Selection();
        break;
    case IDB_INSERT:
        InsertFiles();
        ::SetFocus(g_srk.list);
        break;
    case IDB_DELETE:
        DeleteSelectedEntry(main);
        break;
    default:
        break;
    }
}
