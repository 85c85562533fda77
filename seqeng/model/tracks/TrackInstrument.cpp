#include "seqeng/model/tracks/TrackInstrument.h"

int TrackAssignedBankSelMethod(int port, int chan)
{
    return 0; // the instrument map (CTheInstrMap::Get) answers this; 0 is the default instrument's method
}
