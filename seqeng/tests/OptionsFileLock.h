// Tests that write "VLWSEQ.INI" hold this named mutex: ctest runs test
// programs side by side, and the profile functions rewrite the whole file,
// so two writers at once could lose each other's keys.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class OptionsFileLock
{
public:
    OptionsFileLock() : m_mutex(CreateMutexA(nullptr, FALSE, "VlwSeqEngineOptionsFileTests"))
    {
        if (m_mutex)
            WaitForSingleObject(m_mutex, INFINITE);
    }
    ~OptionsFileLock()
    {
        if (m_mutex)
        {
            ReleaseMutex(m_mutex);
            CloseHandle(m_mutex);
        }
    }
    OptionsFileLock(const OptionsFileLock&) = delete;
    OptionsFileLock& operator=(const OptionsFileLock&) = delete;

private:
    HANDLE m_mutex;
};
