#include "seqeng/model/tracks/TrackInstrument.h"

#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/TheInstrMap.h"

int TrackAssignedBankSelMethod(int port, int chan)
{
    // The map answers with the default instrument where nothing is assigned;
    // before the engine opens there is not even that, and the default
    // instrument's method (controllers 0 and 32) stands.
    const CInstrument* instrument = CTheInstrMap::Get(port, chan);
    return instrument ? instrument->GetBankSelectMethod() : CInstrument::BankSelNormal;
}
