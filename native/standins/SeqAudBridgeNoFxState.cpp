// CSeqAudBridge's effect state as the native build has it: there plug-in
// states cannot travel (they go through COM streams) and no effect factory
// exists, so the state written is the two empty lists and reading one reads
// nothing and succeeds, as the bridge does without a factory. The native
// build compiles this file in place of
// seqeng/model/audio/SeqAudBridgeFxState.cpp.
#include "seqeng/model/audio/SeqAudBridge.h"

#include <cstdint>

#include "util/files/File.h"

int CSeqAudBridge::WriteFxState(CFile& file) const
{
    const int32_t end = FxStateEnd;
    return file.Write(&end, 4) == 4 && file.Write(&end, 4) == 4;
}

int CSeqAudBridge::ReadFxState(CFile&)
{
    return 1;
}
