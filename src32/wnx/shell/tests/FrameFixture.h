// A frame of the program inside the test process, with the program's GDI
// objects and window classes, torn down after each test.
#pragma once

#include "src32/wnx/shell/tests/ShellSandbox.h"

#include <string>

class FrameFixture : public ShellSandbox
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and shows the frame (800 x 560).
    HWND ShowFrame();
    // The status bar's text as shown now (the simple part in simple mode).
    static std::string StatusText();
    static bool StatusSimple();
    static void Drain();

    HWND m_frame = nullptr;
};
