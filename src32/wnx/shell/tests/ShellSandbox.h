// A test fixture in which the shell runs as in NORVBRIX.EXE but touches
// nothing shared: HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and
// HKEY_CLASSES_ROOT are remapped for this process to keys of its own (so
// the product key, file types and "App Paths" land there), the INI file is
// a file of the test's own, and message boxes are answered and recorded
// instead of shown.
#pragma once

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

class ShellSandbox : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // The boxes shown so far (text, caption).
    struct Box
    {
        std::string text, caption;
        UINT type;
    };
    static std::vector<Box> s_boxes;
    // What a Yes/No box answers.
    static int s_answer;
    // What an OK/Cancel box answers.
    static int s_okCancelAnswer;

    // The string-table text of id.
    static std::string Text(UINT id);
    // Whether a box with the text of string id was shown.
    static bool Shown(UINT id);

    // root\path's value (default value for a null name), "" when missing.
    static std::string StringValue(HKEY root, const std::string& path, const char* name = nullptr);
    static bool KeyExists(HKEY root, const std::string& path);
    static void SetDwordValue(HKEY root, const std::string& path, const char* name, DWORD value);
    static DWORD DwordValue(HKEY root, const std::string& path, const char* name, DWORD missing = 0xDEADBEEF);

protected:
    std::string m_base;    // the sandbox's key under the real HKEY_CURRENT_USER
    std::string m_ini;     // the test's INI file
    HKEY m_user = nullptr, m_machine = nullptr, m_classes = nullptr;
};
