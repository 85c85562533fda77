#include "seqeng/model/tracks/TrackInstrument.h"

int TrackAssignedBankSelMethod(int port, int chan)
{
    // The instrument map answers this; until then, the default instrument's
    // method (controllers 0 and 32).
    return 0;
}
