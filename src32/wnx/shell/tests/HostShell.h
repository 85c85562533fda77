// Runs a shell script on the Linux host beside the test (for independent
// tools such as sox and soxi): the script is written to the test drive and
// started by the Unix path of /bin/sh; its exit status comes back through a
// file on the test drive, since Wine hands back no handle of a Linux
// process.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

namespace hostshell {

// The Unix folder of the test drive T:, "" when the run does not name it.
inline std::string TestDriveUnixFolder()
{
    char drive[MAX_PATH] = "";
    if (!::GetEnvironmentVariableA("VLW_TEST_DRIVE", drive, sizeof drive))
        return std::string();
    return drive;
}

// Runs script with /bin/sh in the test drive's folder; the exit status, or
// -1 when it could not be run or did not end within two minutes.
inline int Run(const std::string& script)
{
    const std::string unixDrive = TestDriveUnixFolder();
    if (unixDrive.empty())
        return -1;
    static int serial = 0;
    const std::string base = "hostshell-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++serial);
    const std::string scriptPath = "T:\\" + base + ".sh";
    const std::string statusPath = "T:\\" + base + ".status";
    {
        std::ofstream out(scriptPath, std::ios::binary);
        out << "cd '" << unixDrive << "' || exit 99\n" << script << "\n";
    }
    ::DeleteFileA(statusPath.c_str());
    std::string line = "\\\\?\\unix\\bin\\sh -c \"sh '" + unixDrive + "/" + base + ".sh' >/dev/null 2>&1; echo $? > '" +
                       unixDrive + "/" + base + ".tmp'; mv '" + unixDrive + "/" + base + ".tmp' '" + unixDrive + "/" +
                       base + ".status'\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    if (process.hProcess)
    {
        ::CloseHandle(process.hProcess);
        ::CloseHandle(process.hThread);
    }
    int status = -1;
    for (int turn = 0; turn < 6000; ++turn)
    {
        std::ifstream in(statusPath);
        if (in >> status)
            break;
        ::Sleep(20);
    }
    ::DeleteFileA(statusPath.c_str());
    ::DeleteFileA(scriptPath.c_str());
    return status;
}

// The text of a file of the test drive, "" when missing.
inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace hostshell
