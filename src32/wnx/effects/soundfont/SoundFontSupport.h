// SoundFont banks: the song's bank files (".SF2", banks 1 to 127) loaded
// into a SoundFont synthesizer through the manager library "SFMAN32.DLL",
// and their patch names offered as the dynamic instrument "SoundFont
// Device". The library is loaded by name when present; without it, or
// without a device whose name matches a MIDI output port, support is off
// and every entry here does nothing.
#pragma once

#include <string>

class CSeq;

// Engine start: loads the library and opens the device of the first output
// port whose name matches one; 1 when support is on. An older library is
// refused with a message.
int InitSoundFontSupport();
// Shut-down: the song's banks unloaded, the banks found in the device
// before restored, the device closed, the library freed; 0 when the
// library was never loaded.
int TermSoundFontSupport();
// After the MIDI output ports changed: the device is looked for again and
// the song's banks loaded into it.
void ReloadSoundFonts(CSeq* song);
// When a song became current: the previous song's banks unloaded and this
// song's loaded, each file found through the search list; a song that names
// none gets "<song>.SF2" beside it as bank 1. 1 when the song named a bank
// or that file was loaded.
int LoadSongSoundFonts(const char* songPath, CSeq* song);

int IsSoundFontSupportOn();
// The output port of the opened device, -1 without one.
int GetSoundFontPort();

// Loads one bank file (the status line names it meanwhile); a load the
// manager refuses shows its error message. 1 when loaded.
int LoadSoundFontBank(const char* path, int bank);
void UnloadSoundFontBank(int bank);
// Makes or refreshes the "SoundFont Device" instrument from the banks
// loaded in the device, titled by song's files.
void BuildSoundFontInstrument(const CSeq* song);

// The folders a song's bank files are looked for in, separated by ";": the
// song's own folder, the program's folder and the "SearchFolders" setting.
std::string SoundFontSearchList(const char* songPath);
// A stored path that exists, else its file name in the first folder of the
// list that holds it; 0 when none does.
int FindSoundFontFile(const char* stored, const char* searchList, std::string* found);
// The message (string id) of an error code of the manager's bank load.
unsigned int SoundFontErrorMessage(long code);

// The library to load in place of "SFMAN32.DLL" (null: that one again);
// tests load their stand-in by path.
void UseSoundFontManagerLibrary(const char* path);
