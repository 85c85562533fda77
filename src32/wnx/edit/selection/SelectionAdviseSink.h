// The observer through which a selection tells whoever holds on to it (a
// command's snapshot) that it is going away. Pure, no data, no virtual
// destructor: the selection never owns its sinks.
#pragma once

class CSelection;

class ISelectionAdviseSink
{
public:
    // sel is being destroyed; it refuses Advise and Unadvise during the call.
    virtual void OnSelectionDestroyed(CSelection* sel) = 0;
};
