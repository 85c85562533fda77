// The tests' side of the streaming-export stand-in (NetcastDouble.dll,
// beside the test program): while an object lives, exports load the
// stand-in and its calls are logged into a file of this process's own.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "src32/wnx/shell/netcast/NetcastEncoder.h"

class NetcastDoubleLog
{
public:
    NetcastDoubleLog()
    {
        char path[MAX_PATH];
        const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string program(path, length);
        m_library = program.substr(0, program.find_last_of('\\') + 1) + "NetcastDouble.dll";
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        m_log = std::string(temp) + "netcast-double-" + std::to_string(::GetCurrentProcessId()) + ".log";
        ::DeleteFileA(m_log.c_str());
        ::SetEnvironmentVariableA("NETCAST_DOUBLE_LOG", m_log.c_str());
        ::SetEnvironmentVariableA("NETCAST_DOUBLE_CANCEL_AT", nullptr);
        ::SetEnvironmentVariableA("NETCAST_DOUBLE_FAIL_AT", nullptr);
        NetcastEncoder::UseLibrary(m_library.c_str());
    }
    ~NetcastDoubleLog()
    {
        NetcastEncoder::UseLibrary(nullptr);
        ::SetEnvironmentVariableA("NETCAST_DOUBLE_LOG", nullptr);
        ::SetEnvironmentVariableA("NETCAST_DOUBLE_CANCEL_AT", nullptr);
        ::SetEnvironmentVariableA("NETCAST_DOUBLE_FAIL_AT", nullptr);
        ::DeleteFileA(m_log.c_str());
    }
    NetcastDoubleLog(const NetcastDoubleLog&) = delete;
    NetcastDoubleLog& operator=(const NetcastDoubleLog&) = delete;

    // The stand-in presses the progress dialog's Cancel during encode n.
    static void CancelDuringEncode(int n)
    {
        ::SetEnvironmentVariableA("NETCAST_DOUBLE_CANCEL_AT", std::to_string(n).c_str());
    }

    // Encode n fails: answered answers TRUE with no output file written,
    // otherwise FALSE with a partial one.
    static void FailEncode(int n, bool answered)
    {
        const std::string value = std::to_string(n) + (answered ? ",1" : ",0");
        ::SetEnvironmentVariableA("NETCAST_DOUBLE_FAIL_AT", value.c_str());
    }

    const std::string& Library() const { return m_library; }

    // The calls so far, one line each.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_log);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The value of key= in a DoEncode line (up to the next " key=").
    static std::string Field(const std::string& line, const std::string& key)
    {
        const std::string tag = " " + key + "=";
        const size_t at = line.find(tag);
        if (at == std::string::npos)
            return "";
        const size_t start = at + tag.size();
        static const char* const kKeys[] = {" slot=", " in=", " out=", " title=", " author=", " copyright=",
                                            " r0=", " r16=", " perfect=", " selective=", " bar="};
        size_t end = line.size();
        for (const char* next : kKeys)
        {
            const size_t found = line.find(next, start);
            if (found != std::string::npos && found < end)
                end = found;
        }
        return line.substr(start, end - start);
    }

private:
    std::string m_library, m_log;
};
