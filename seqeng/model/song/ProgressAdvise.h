// IProgressAdvise: progress reports to a host. Exported for hosts; nothing
// in the engine calls it.
#pragma once

class IProgressAdvise
{
public:
    virtual ~IProgressAdvise() {}
    virtual void OnProgress(long done, long total) = 0;
};
