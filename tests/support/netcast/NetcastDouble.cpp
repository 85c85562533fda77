// A stand-in of the streaming-export library for the tests. It exports the
// library's five entry points and, instead of encoding, copies the wave
// file it is given to the output file. Each call is appended as one line to
// the file named by the environment variable NETCAST_DOUBLE_LOG (when set).
// NETCAST_DOUBLE_CANCEL_AT=n presses Cancel of the caller's progress dialog
// during the n-th encode, as a user would; that encode then leaves a partial
// output file. NETCAST_DOUBLE_FAIL_AT=n,answer makes the n-th encode fail
// as the encoder can: with answer 1 it writes nothing and still answers
// TRUE (an output it could not open), with 0 it leaves a partial file and
// answers FALSE.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "netcaster/Netcaster.h"

namespace {

int s_encodes = 0;
bool s_aborted = false;

std::string environment(const char* name)
{
    char value[MAX_PATH] = "";
    const DWORD length = ::GetEnvironmentVariableA(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? value : "";
}

void log(const std::string& line)
{
    const std::string path = environment("NETCAST_DOUBLE_LOG");
    if (path.empty())
        return;
    if (std::FILE* file = std::fopen(path.c_str(), "ab"))
    {
        std::fputs((line + "\n").c_str(), file);
        std::fclose(file);
    }
}

} // namespace

extern "C" {

__declspec(dllexport) int32_t NETCASTER_CALL DoInit(HWND owner)
{
    s_aborted = false;
    log(std::string("DoInit ") + (owner ? "owner" : "none"));
    return 0;
}

__declspec(dllexport) BOOL NETCASTER_CALL DoEncode(HWND progress, NetcastSettings* block)
{
    ++s_encodes;
    char line[5000];
    std::snprintf(line, sizeof line,
                  "DoEncode slot=%d in=%s out=%s title=%s author=%s copyright=%s r0=%d r16=%d perfect=%d selective=%d "
                  "bar=%s",
                  block->slot, block->inputPath, block->outputPath, block->title, block->author, block->copyright,
                  block->reserved0, block->reserved16, block->perfectPlay, block->selectiveRecord,
                  progress ? "yes" : "no");
    log(line);
    const std::string cancelAt = environment("NETCAST_DOUBLE_CANCEL_AT");
    if (!cancelAt.empty() && std::atoi(cancelAt.c_str()) == s_encodes && progress)
    {
        // The half written so far stays behind, as with the real encoder.
        if (std::FILE* out = std::fopen(block->outputPath, "wb"))
        {
            std::fputs("partial", out);
            std::fclose(out);
        }
        ::SendMessageA(::GetParent(progress), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(::GetParent(progress), IDCANCEL)));
        return TRUE;
    }
    const std::string failAt = environment("NETCAST_DOUBLE_FAIL_AT");
    if (!failAt.empty() && std::atoi(failAt.c_str()) == s_encodes)
    {
        const size_t comma = failAt.find(',');
        const bool answer = comma != std::string::npos && failAt[comma + 1] == '1';
        if (!answer)
        {
            if (std::FILE* out = std::fopen(block->outputPath, "wb"))
            {
                std::fputs("partial", out);
                std::fclose(out);
            }
        }
        return answer ? TRUE : FALSE;
    }
    ::CopyFileA(block->inputPath, block->outputPath, FALSE);
    ::SendMessageA(progress, PBM_SETPOS, 100, 0);
    ::SendMessageA(progress, PBM_SETPOS, 0, 0);
    return TRUE;
}

__declspec(dllexport) void NETCASTER_CALL DoAbort()
{
    s_aborted = true;
    log("DoAbort");
}

__declspec(dllexport) void NETCASTER_CALL DoEnd()
{
    log("DoEnd");
}

__declspec(dllexport) BOOL NETCASTER_CALL GetWaveInfo(const char* path, int* rate, int* bits, int* channels, int* size)
{
    log("GetWaveInfo");
    *rate = *bits = *channels = 0;
    *size = -1;
    return FALSE;
}

} // extern "C"
