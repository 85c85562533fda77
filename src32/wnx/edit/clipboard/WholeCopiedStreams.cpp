#include "src32/wnx/edit/clipboard/WholeCopiedStreams.h"

CSet<const CStream*>& WholeCopiedStreams()
{
    // Made on first use and freed at exit.
    static CSet<const CStream*> streams(16);
    return streams;
}
