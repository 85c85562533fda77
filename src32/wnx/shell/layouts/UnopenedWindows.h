// What the user is told when windows of a song or a layout file could not
// be opened: each window by its name with the reason, one a line.
#pragma once

#include <string>

struct WindowDataReading;

// The message for a layout file at path whose windows did not all open
// (read: what the stream's read gave); empty when everything opened.
std::string LayoutUnopenedWindowsText(const WindowDataReading& reading, int read, const char* path);

// The box text for a song (named name) whose windows did not all open,
// saying that the song keeps those it could not open; empty when
// everything opened.
std::string SongUnopenedWindowsText(const WindowDataReading& reading, const char* name);
