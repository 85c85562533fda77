/*
 * Holds the values shared from start-up and finds the program's path, folder and strings through
 * one module handle, which falls back to the running executable while g_hInstance is null.
 */
#include "src32/wnx/shell/program/ProgramGlobals.h"

HINSTANCE g_hInstance = nullptr;
const char* g_pszCommandLine = "";
int g_nCmdShow = SW_SHOWNORMAL;
CSeq* CurrentSeq = nullptr;

namespace {

HINSTANCE programResources()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

} // namespace

std::string ProgramPath()
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(programResources(), path, MAX_PATH);
    return path;
}

std::string ProgramFolder()
{
    std::string path = ProgramPath();
    const std::string::size_type slash = path.find_last_of('\\');
    // The backslash is kept: "C:\Apps\X.EXE" gives "C:\Apps\", so ProgramFile can append a name
    // directly.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ProgramFile(const char* name)
{
    return ProgramFolder() + name;
}

std::string LoadProgramString(UINT id)
{
    char text[1024] = "";
    ::LoadStringA(programResources(), id, text, sizeof text);
    return text;
}
