// The command line that runs this test program again with one of its
// disabled tests alone: the helper half of a test that needs a second
// process (a client, a sender, a program that ends abruptly).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

namespace vlwtest {

// test: the GoogleTest name, e.g. "Loopback.DISABLED_SenderProcess".
inline std::string ThisProgramRunning(const std::string& test)
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string("\"") + path + "\" --gtest_also_run_disabled_tests --gtest_filter=" + test;
}

} // namespace vlwtest
