// The fixture base of the effects view's tests over the sound-card driver:
// as in the program, COM and the effect module's registration come first,
// then the audio engine opens with a copy of the driver (which lists the
// plug-ins as it opens), then the shell's sandbox takes the registry.
#pragma once

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

#include <memory>
#include <string>

#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/mmdriver/tests/DriverCopy.h"
#include "plugins/effectrix/tests/EffectrixRegistration.h"
#include "src32/wnx/shell/tests/ShellSandbox.h"

class EffectsViewDriverSandbox : public ShellSandbox
{
protected:
    // The driver's copy lives in a folder of this name.
    explicit EffectsViewDriverSandbox(const char* driverFolder) : m_driverFolder(driverFolder) {}

    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
        m_com = true;
        m_registration.reset(new CEffectrixRegistration);
        ASSERT_EQ(S_OK, m_registration->GetResult());
        ASSERT_GE(waveOutGetNumDevs(), 1u) << "the test prefix offers no wave output";
        m_driver.reset(new CDriverCopy(m_driverFolder.c_str()));
        ASSERT_EQ(AudStatusOk, AudOpen(m_driver->Path().c_str(), 1, 0x7FFFFFFF));
        m_opened = true;
        // The system's wave devices read Wine's per-user driver settings at
        // each open: the sandbox's own user key gets a copy of them, or
        // every device open under it fails (the driver's format check that
        // every wave file read goes through among them).
        HKEY wine = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Wine", 0, KEY_READ, &wine));
        ShellSandbox::SetUp();
        m_sandboxed = true;
        HKEY copy = nullptr;
        LONG copied = ::RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                        &copy, nullptr);
        if (copied == ERROR_SUCCESS)
            copied = ::RegCopyTreeA(wine, nullptr, copy);
        ::RegCloseKey(wine);
        if (copy)
            ::RegCloseKey(copy);
        ASSERT_EQ(ERROR_SUCCESS, copied);
    }
    // Derived fixtures let go of their song, clips and views first.
    void TearDown() override
    {
        if (m_opened)
            while (CAudEngine::GetOpenCount() > 0)
                AudClose();
        m_driver.reset();
        // The sandbox's clean-up deletes its key by name: only once it has one.
        if (m_sandboxed)
            ShellSandbox::TearDown();
        m_registration.reset();
        if (m_com)
            ::CoUninitialize();
    }

    std::string m_driverFolder;
    std::unique_ptr<CEffectrixRegistration> m_registration;
    std::unique_ptr<CDriverCopy> m_driver;
    bool m_opened = false;
    bool m_sandboxed = false;
    bool m_com = false;
};
