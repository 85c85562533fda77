// The audio engine open on the tests' driver with the wave files on the
// disk (WorkTest::AudioFixture), the program's resources at hand, and every
// message box of the shell recorded instead of shown: a plain box is
// answered OK, a question with the test's answer.
#pragma once

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "seqeng/tests/WorkFileAudioSupport.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "tests/support/boxes/BoxAnswerer.h"

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool PathExists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class AudioBoxFixture : public WorkTest::AudioFixture
{
protected:
    // The texts of the boxes shown, in order; questions get s_answer.
    static inline std::vector<std::string> s_boxes;
    static inline int s_answer = IDOK;

    void SetUp() override
    {
        WorkTest::AudioFixture::SetUp();
        g_hInstance = ::GetModuleHandleA(nullptr);
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
        ::InitCommonControlsEx(&controls);
        s_boxes.clear();
        s_answer = IDOK;
        SetShellMessageBoxFunction(recordBox);
    }
    void TearDown() override
    {
        SetShellMessageBoxFunction(nullptr);
        WorkTest::AudioFixture::TearDown();
    }

    // For a BoxAnswerer: the program's own question boxes (which do not go
    // through the shell's box function) recorded and answered the same way;
    // other dialogs are left alone.
    static vlwtest::BoxAnswerer::Chooser AnswerQuestions()
    {
        return [](HWND, const vlwtest::SeenBox& seen) {
            if (seen.text.empty())
                return 0;
            s_boxes.push_back(seen.text);
            return s_answer;
        };
    }

private:
    static int recordBox(HWND, const char* text, const char*, UINT type)
    {
        s_boxes.push_back(text ? text : "");
        return (type & MB_TYPEMASK) == MB_OK ? IDOK : s_answer;
    }
};
