// A failure raised inside a menu command that a script ran by sending
// WM_COMMAND to the frame. No C++ exception may cross the frame's window
// procedure, so the procedure hands it here; the sender, which armed a
// carrier around its SendMessage, raises it again once the message returns.
#pragma once

#include <exception>

class CCommandErrorCarrier
{
public:
    CCommandErrorCarrier();
    ~CCommandErrorCarrier();
    // Raises what the command raised, if anything.
    void RethrowCarried();

private:
    CCommandErrorCarrier(const CCommandErrorCarrier&) = delete;
    CCommandErrorCarrier& operator=(const CCommandErrorCarrier&) = delete;

    CCommandErrorCarrier* m_outer;
    std::exception_ptr m_error;

    friend bool CarryCommandError(std::exception_ptr error);
};

// Called at a window procedure's boundary with what it caught: true when a
// carrier waits for it (the first failure is kept), false when nobody does.
bool CarryCommandError(std::exception_ptr error);
