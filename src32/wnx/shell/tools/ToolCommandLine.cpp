/*
 * Builds the command lines for outside programs and checks their length; this is string work
 * alone, and nothing is started here.
 */
#include "src32/wnx/shell/tools/ToolCommandLine.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

std::string ExpandToolMacros(const std::string& args, const std::string& fullPath, const std::string& fileName)
{
    std::string text;
    size_t i = 0;
    while (i < args.size())
    {
        if (args.compare(i, 2, "$(") != 0)
        {
            text.push_back(args[i++]);
            continue;
        }
        const size_t close = args.find(')', i + 2);
        // Without a ')' the rest of the arguments is the name, and the scan then ends. An unknown
        // name adds nothing, and inserted text is not scanned again.
        const std::string name = args.substr(i + 2, close == std::string::npos ? std::string::npos : close - i - 2);
        if (lstrcmpiA(name.c_str(), "FILE") == 0)
            text += fullPath;
        else if (lstrcmpiA(name.c_str(), "FILEBASE") == 0)
            text += fileName;
        i = close == std::string::npos ? args.size() : close + 1;
    }
    return text;
}

std::string GenericToolCommandLine(const std::string& exePath, const std::string& expandedArgs)
{
    return exePath + " " + expandedArgs;
}

std::string WaveToolCommandLine(const std::string& exePath, const std::string& fileName, bool shortName,
                                bool withRegion, long from, long length)
{
    std::string line = exePath + " ";
    // A long name may hold blanks, so it is quoted to stay one argument.
    line += shortName ? fileName : "\"" + fileName + "\"";
    if (withRegion)
        line += " /REGION:" + std::to_string(from) + "," + std::to_string(length);
    return line;
}

bool FitsToolCommandLine(const std::string& commandLine)
{
    // A line of exactly kMaxToolCommandLine characters is already too long.
    return commandLine.size() < kMaxToolCommandLine;
}
