// The command lines of the Tools menu's programs, built as strings whose
// length is checked against what CreateProcess takes (never into a fixed
// buffer).
#pragma once

#include <string>

// The most characters CreateProcess takes in a command line, its
// terminating zero included.
const size_t kMaxToolCommandLine = 32767;

// args with each macro "$(NAME)" replaced: FILE by fullPath, FILEBASE by
// fileName (names in any case); another name gives nothing. A macro runs
// to the next closing parenthesis (or the end of the text).
std::string ExpandToolMacros(const std::string& args, const std::string& fullPath, const std::string& fileName);

// "ExePath Args" of a generic tool.
std::string GenericToolCommandLine(const std::string& exePath, const std::string& expandedArgs);

// "ExePath NAME" of a wave editor: the name in double quotes unless short,
// and with a region " /REGION:from,length".
std::string WaveToolCommandLine(const std::string& exePath, const std::string& fileName, bool shortName,
                                bool withRegion, long from, long length);

// Whether CreateProcess can take commandLine.
bool FitsToolCommandLine(const std::string& commandLine);
