/*
 * Fills the song's names into the arguments, joins them to the program path and starts the result
 * without waiting for the program to end.
 */
#include "src32/wnx/shell/tools/GenericTool.h"

#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/tools/ToolCommandLine.h"

bool CGenericTool::IsEnabled(CSelection*, bool)
{
    return true;
}

bool CGenericTool::Run(CSelection*)
{
    const std::string args =
        ExpandToolMacros(Args, GetSongFileName(SongFullPath), GetSongFileName(SongFileName));
    PROCESS_INFORMATION process;
    if (!StartToolProcess(GenericToolCommandLine(ExePath, args), CurrentDirectory, &process))
        return false;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // Closing the handles did not end the program.
    return true;
}
