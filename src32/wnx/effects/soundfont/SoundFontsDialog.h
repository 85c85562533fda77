// File > SoundFonts: the "SOUNDFONTS" dialog that lists banks 0 to 127
// with the song's file for each, and attaches, detaches and finds bank
// files. Nothing happens while SoundFont support is off.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

// Runs the dialog over the current song, then tells the views that the
// instruments changed.
void DoSoundFontsDialog();

// The command's entries in the frame's command table: the dialog, enabled
// when stopped with SoundFont support on.
void SoundFontsCommand(HWND frame, UINT id);
int SoundFontsCommandEnabled(UINT id);

// Asks for bank's file and loads it; the song names it and counts as
// changed. Nothing on Cancel.
void AttachSoundFont(int bank);
// Unloads the bank and removes it from the song, which counts as changed.
void DetachSoundFont(int bank);
// The "SearchFolders" setting edited in a prompt.
void EditSoundFontLocations();

// The text the dialog's list shows for a bank: "General MIDI" for bank 0,
// else the song's file or "<blank>".
std::string SoundFontBankText(int bank);

// The open dialog that chooses a bank file: owner, the folder it starts
// in, the file shown (path, in and out, of size characters); nonzero when
// a file was chosen. Tests put a chooser of their own in its place; null
// puts the system's back.
typedef int (*SoundFontFileChooser)(HWND owner, const char* folder, char* path, int size);
SoundFontFileChooser SetSoundFontFileChooser(SoundFontFileChooser chooser);
