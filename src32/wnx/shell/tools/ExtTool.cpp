/*
 * Starts an outside program from a complete command line, refusing an overlong one before Windows
 * is asked. After a successful start the caller owns both handles in process and must close them.
 */
#include "src32/wnx/shell/tools/ExtTool.h"

#include <vector>

#include "src32/wnx/shell/tools/ToolCommandLine.h"

bool StartToolProcess(const std::string& commandLine, const std::string& folder, PROCESS_INFORMATION* process)
{
    *process = PROCESS_INFORMATION();
    if (!FitsToolCommandLine(commandLine))
        return false;
    // CreateProcess may write into the line it is given.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    // CreateProcessA reads up to a terminator, which the copied characters lack.
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    return ::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            folder.empty() ? nullptr : folder.c_str(), &startup, process) != FALSE;
}
