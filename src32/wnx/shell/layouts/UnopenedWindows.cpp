#include "src32/wnx/shell/layouts/UnopenedWindows.h"

#include <cstdio>
#include <string>
#include <vector>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/layouts/WindowData.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

UINT UnopenedWindowReasonId(ViewLoadProblem problem)
{
    switch (problem)
    {
    case ViewLoadProblem::TooLarge: return IDS_WINDOW_TOO_LARGE;
    case ViewLoadProblem::NoMemory: return IDS_WINDOW_NO_MEMORY;
    case ViewLoadProblem::Damaged:
    default: return IDS_WINDOW_DAMAGED;
    }
}

// The string of id with the two texts put in.
std::string UnopenedWindowsFormat(UINT id, const std::string& first, const std::string& second)
{
    const std::string format = LoadProgramString(id);
    const int size = std::snprintf(nullptr, 0, format.c_str(), first.c_str(), second.c_str());
    if (size <= 0)
        return format;
    std::vector<char> text(static_cast<size_t>(size) + 1);
    std::snprintf(text.data(), text.size(), format.c_str(), first.c_str(), second.c_str());
    return text.data();
}

// The most windows a box names, and the most characters of a name (a
// damaged file may give thousands, or a name of any length).
const size_t kUnopenedWindowsNamed = 12;
const size_t kUnopenedWindowNameChars = 64;

std::string UnopenedWindowShortName(const std::string& name)
{
    return name.size() <= kUnopenedWindowNameChars ? name : name.substr(0, kUnopenedWindowNameChars) + "...";
}

// The lines for the windows the read could not open and for a stream that
// stopped early; empty when everything opened.
std::string UnopenedWindowLines(const WindowDataReading& reading)
{
    std::string lines;
    for (size_t i = 0; i < reading.refused.size() && i < kUnopenedWindowsNamed; ++i)
        lines += UnopenedWindowsFormat(UnopenedWindowReasonId(reading.refused[i].problem),
                                       UnopenedWindowShortName(reading.refused[i].window), "") +
                 "\n";
    if (reading.refused.size() > kUnopenedWindowsNamed)
        lines += UnopenedWindowsFormat(IDS_WINDOWS_MORE, std::to_string(reading.refused.size() - kUnopenedWindowsNamed),
                                       "") +
                 "\n";
    if (reading.damaged)
        lines += LoadProgramString(IDS_WINDOWS_REST_DAMAGED) + "\n";
    return lines;
}

} // namespace

std::string LayoutUnopenedWindowsText(const WindowDataReading& reading, int read, const char* path)
{
    std::string lines = UnopenedWindowLines(reading);
    if (read && lines.empty())
        return std::string();
    // A stream that did not read without a record to blame: its copy in
    // memory could not be made.
    if (lines.empty())
        lines = UnopenedWindowsFormat(IDS_WINDOW_NO_MEMORY, LoadProgramString(IDS_WINDOW_UNNAMED), "") + "\n";
    return UnopenedWindowsFormat(IDS_LAYOUT_WINDOWS_NOT_OPENED, path ? path : "", lines);
}

std::string SongUnopenedWindowsText(const WindowDataReading& reading, const char* name)
{
    const std::string lines = UnopenedWindowLines(reading);
    if (lines.empty())
        return std::string();
    std::string text = UnopenedWindowsFormat(IDS_SONG_WINDOWS_NOT_OPENED, name ? name : "", lines);
    if (!reading.refused.empty())
        text += "\n" + LoadProgramString(reading.keptAll ? IDS_SONG_WINDOWS_KEPT : IDS_SONG_WINDOWS_NOT_KEPT);
    return text;
}
