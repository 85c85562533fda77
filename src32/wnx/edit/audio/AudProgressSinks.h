// The two progress sinks through which the audio engine reports long
// operations into the shell's percent-done box. The single sink shows one
// operation at a time; the nested sink runs one box from 0 to 100 % over a
// known number of operations (one per clip of a command), keeping it open
// between them.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/engine/settings/AudProgress.h"

class CSelection;

class CSingleAudAdvise : public CAudProgressAdvise
{
public:
    BOOL OnProgress(long done, long total, const char* text, int cancellable) override;
    HWND GetOwner() const { return m_owner; }

private:
    HWND m_owner = nullptr; // while a box is open
};

class CNestedAudAdvise : public CAudProgressAdvise
{
public:
    BOOL OnProgress(long done, long total, const char* text, int cancellable) override;
    // A new run of expected operations.
    void Begin(long expected);
    // Closes a box left open and forgets it.
    void End();
    HWND GetOwner() const { return m_owner; }
    long GetCount() const { return m_count; }

private:
    long m_expected = 0;
    long m_count = 0;
    HWND m_owner = nullptr;
};

CSingleAudAdvise* GetSingleAudAdvise();
CNestedAudAdvise* GetNestedAudAdvise();

// Makes the single sink the engine's (at start-up, and after a nested run).
void InstallSingleAudAdvise();

// For a command that lets the engine work on several clips in turn: while
// it lives, the nested sink counts one operation per selected audio event
// of the selection's range; at its end the box is closed and the single
// sink is back, on every path.
class CNestedAudProgressScope
{
public:
    explicit CNestedAudProgressScope(CSelection* selection);
    ~CNestedAudProgressScope();

    CNestedAudProgressScope(const CNestedAudProgressScope&) = delete;
    CNestedAudProgressScope& operator=(const CNestedAudProgressScope&) = delete;

private:
    bool m_installed = false;
};
