// CThreadMsg: an object that other threads reach by posting a registered
// thread message; the main loop hands the message to OnMessage on the
// thread that created the object.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CThreadMsg
{
public:
    // Registers the window message name; the first object of a name keeps
    // the id, so later ones of the same name are never called.
    explicit CThreadMsg(const char* name);
    virtual ~CThreadMsg();

    virtual void OnMessage(WPARAM wParam, LPARAM lParam) = 0;

    // From any thread: posts the object's message to its thread.
    BOOL Post(WPARAM wParam, LPARAM lParam) const;

    UINT MessageId() const { return m_uMsg; }

private:
    CThreadMsg(const CThreadMsg&) = delete;
    CThreadMsg& operator=(const CThreadMsg&) = delete;

    UINT m_uMsg;
    DWORD m_dwThreadId;
};

// 1 when msg was a thread message of a known object and its OnMessage ran.
int DispatchThreadMsg(const MSG& msg);
