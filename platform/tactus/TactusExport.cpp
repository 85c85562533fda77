// The core library's one export: the process-wide core object.
#include "platform/tactus/TactusCore.h"

extern "C" __declspec(dllexport) SeqCoreObject* SeqCoreGetObject()
{
    static tactus::TactusCore core;
    return &core;
}
