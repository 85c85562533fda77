// The folders and names the file commands work with: the folder every file
// dialog starts in (LastFolder), the templates' folder, and the default
// extensions of song files.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

// The folder of the last file chosen; starts at the INI value "WorkFileDir"
// (the program's folder by default).
const char* GetLastFolder();
void SetLastFolder(const char* folder);
// The value of "WorkFileDir" as first read: templates are its "*.TPL" files.
const char* GetTemplateFolder();

// Appends extension to path (a buffer of MAX_PATH characters). A path that
// already ends in one of the song extensions keeps it, unless replaceKnown
// is set: then that extension is replaced.
void AddDefaultExtension(char* path, const char* extension, bool replaceKnown);

// The folder of path (up to its last backslash, which stays only after a
// drive's colon) becomes LastFolder; a path without a backslash changes
// nothing.
void RememberFolder(const char* path);

// A name without '\' or ':' gets LastFolder and a backslash in front.
void PutLastFolderInFront(char* path);

// Whether the file exists (and is no folder).
bool FileExists(const char* path);

// path without its extension: cut at the last dot that follows the last
// backslash.
std::string PathWithoutExtension(const char* path);

// The MIDI file and the RealAudio file of a metafile: its path without the
// extension (at most 252 characters) followed by ".mid" and ".ra".
void MetafileCompanions(const char* metafilePath, std::string* midiPath, std::string* audioPath);
