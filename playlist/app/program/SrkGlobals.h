// The playlist program's process-wide state: its module, its one main
// window and the handles on it, the playlist's path and title, the fonts
// and the measures taken once at start-up.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CPlaylist;
class CSeq;
class CMediaFile;

// The playlist path holds up to this many characters (plus its terminator).
const int kPlaylistPathChars = 260;

struct SrkState
{
    HINSTANCE instance = nullptr;
    int showCommand = SW_SHOWNORMAL;
    HWND main = nullptr;
    HWND list = nullptr;
    HWND scanBar = nullptr;
    HWND readout = nullptr;
    HWND statusBar = nullptr;
    HWND toolTip = nullptr;
    HWND fileInfo = nullptr;   // the modeless file-information window
    char caption[64] = "";
    char playlistPath[kPlaylistPathChars + 1] = "";
    bool commandLineTooLong = false;
    char fileTitle[kPlaylistPathChars + 1] = "";
    char helpPath[MAX_PATH] = "";
    HFONT normalFont = nullptr, boldFont = nullptr, italicFont = nullptr;
    int charWidth = 6;
    int lineHeight = 13;
    int menuHeight = 19;
    int statusHeight = 23;
    HACCEL accelerators = nullptr;
    HMENU popupMenu = nullptr;    // "POPMENU"
    HMENU popupEntry = nullptr;   // its first submenu
    HBRUSH blackBrush = nullptr;
    CPlaylist* playlist = nullptr;
    CSeq* song = nullptr;            // the current song
    CMediaFile* medium = nullptr;    // the player of the cued entry
    CMediaFile* wavePlayer = nullptr;
    CMediaFile* songPlayer = nullptr;
    bool helpMode = false;           // F1 in a menu: the next command opens help
    bool helpPlaced = false;
};

extern SrkState g_srk;

// The string resource id of the program (cached; "" when missing).
const char* SrkString(int id);

// The message boxes of the program: text of string id (formatted with the
// arguments), titled with the caption unless a title is given. Tests put a
// function in SrkBoxSink to answer and record them instead.
typedef int (*SrkBoxFunction)(HWND owner, const char* text, const char* title, UINT style, int stringId);
extern SrkBoxFunction SrkBoxSink;
int SrkMessageBox(int stringId, UINT style, ...);
int SrkMessageBoxTitled(int stringId, const char* title, UINT style, ...);
// The owner of the program's boxes: the main window's last active pop-up.
HWND SrkBoxOwner();

// Shows a formatted line in the status bar's simple pane; a null format
// brings back the normal pane. A text longer than the 255 characters the
// pane holds is cut there.
void MsgLine(const char* format, ...);
