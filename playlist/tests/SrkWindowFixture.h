// The playlist program's main window made in the test's process, as
// SRK.EXE makes it, over the sandbox of SrkSandbox.
#pragma once

#include "playlist/tests/SrkSandbox.h"

class SrkWindowFixture : public SrkSandbox
{
protected:
    void TearDown() override;
    // Registers the class and creates the window; null on failure.
    HWND CreateMain();
    // Destroys the window as the close does, without closing the engine.
    void DestroyMain();
    // Handles the messages waiting in the queue.
    static void Pump();
    HWND m_main = nullptr;
};
