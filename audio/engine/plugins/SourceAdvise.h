// ISourceAdvise: told of every buffer the plug-in source delivered.
#pragma once

class ISourceAdvise
{
public:
  // frames: the frames of the buffer just delivered. The result is not used.
  virtual int OnPush(long frames) = 0;

protected:
  ~ISourceAdvise() = default;
};
