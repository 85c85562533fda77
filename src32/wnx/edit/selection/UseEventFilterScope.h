// Sets the process-wide use-event-filter flag for the length of one command
// and clears it when the scope ends, however it ends (a command that fails
// or throws must not leave later walks filtered).
#pragma once

class CUseEventFilterScope
{
public:
    explicit CUseEventFilterScope(int use);
    ~CUseEventFilterScope();

private:
    CUseEventFilterScope(const CUseEventFilterScope&) = delete;
    CUseEventFilterScope& operator=(const CUseEventFilterScope&) = delete;
};
