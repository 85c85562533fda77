// What the dialog toolkit needs from the rest of the main program: its
// fonts and metrics, error boxes, help, the frame window, the current
// selection and the song. The program sets these at start-up; until then
// each has a stand-alone default (the system's GUI font, a plain message
// box, no help, no selection), so the toolkit also runs in test programs.
#pragma once

#include <windows.h>

#include "src32/wnx/shell/loop/MessageLoop.h" // WM_SHOWHELP, the frame's help message

class ISeqTimeHost;
class CSeq;

struct ShellHooks
{
    HFONT uiFont = nullptr;       // null: the system's GUI font
    HFONT uiItalicFont = nullptr; // null: an italic form of uiFont
    int aveCharWidth = 0;         // 0: measured from uiFont
    int lineHeight = 0;           // 0: measured from uiFont

    // An error box (caption "Error", beep) with the text of a string id.
    void (*errorBoxId)(HWND owner, int stringId) = nullptr;
    // An error box with a given text.
    void (*errorBox)(HWND owner, const char* text) = nullptr;
    int (*getHelpContext)() = nullptr;
    void (*setHelpContext)(int context) = nullptr;
    // Post the frame's show-help message with a help context.
    void (*showHelp)(int context) = nullptr;
    HWND (*frameWindow)() = nullptr;
    // The current selection's From and Thru; false when there is none.
    bool (*selectionTimes)(long* from, long* thru) = nullptr;
    // The start time of the song's last event.
    long (*lastEventTime)() = nullptr;
    // The last MIDI key pressed since the last call, or -1 (null: discard).
    int (*lastMidiKey)() = nullptr;
    // Broadcast an update hint to every view.
    void (*updateAllViews)(int hint, long value) = nullptr;
    // The name of a track of the current song; false when it has none.
    bool (*trackName)(int track, char* text, int size) = nullptr;
    // The program's registry key in HKEY_CURRENT_USER (the caller keeps
    // it open); null: settings are not stored (reads give defaults).
    HKEY (*productKey)() = nullptr;
    // The MDI client, redrawn when the wallpaper changes.
    HWND (*mdiClient)() = nullptr;
    // The marker list of time keys: a chosen time, or false.
    bool (*pickMarkerTime)(HWND owner, long* time) = nullptr;
    // The program's palette, selected while pictures are drawn (null: the
    // DC's own).
    HPALETTE palette = nullptr;
    // The current song (its Now, end and markers); null: none.
    CSeq* (*currentSong)() = nullptr;
};

ShellHooks& GetShellHooks();

// The hooks' values with their defaults filled in.
HFONT ShellUiFont();
HFONT ShellUiItalicFont();
int ShellAveCharWidth();
int ShellLineHeight();
void ShellErrorBoxId(HWND owner, int stringId);
void ShellErrorBox(HWND owner, const char* text);
int ShellHelpContext();
void ShellShowHelp(int context);
HWND ShellFrameWindow();

