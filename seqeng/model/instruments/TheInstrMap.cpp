/*
 * Maps a port and channel to an instrument through one static dictionary that exists between
 * engine open and close. Get falls back to the default instrument when the pair has no entry or
 * the map is absent. The map does not own its instruments, so a deleted one has to be reported
 * here.
 */
#include "seqeng/model/instruments/TheInstrMap.h"

#include "seqeng/model/instruments/InstrContainers.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"

CWordToInstrPtrDict* CTheInstrMap::s_pMap = nullptr;

int CTheInstrMap::OnSeqOpen()
{
    if (!s_pMap)
        s_pMap = new CWordToInstrPtrDict(16, 0);
    return s_pMap ? 1 : 0;
}

void CTheInstrMap::OnSeqClose()
{
    delete s_pMap;
    s_pMap = nullptr;
}

unsigned short CTheInstrMap::KeyOf(int port, int channel)
{
    // Port 2, channel 9 gives 521. Only the low eight bits of the port count, so port 257 shares
    // keys with port 1.
    return static_cast<unsigned short>((port & 255) * 256 + channel);
}

void CTheInstrMap::Set(int port, int channel, CInstrument* instrument)
{
    if (!s_pMap)
        return;
    const unsigned short key = KeyOf(port, channel);
    // Add runs only when Set reports no entry to overwrite.
    if (!s_pMap->Set(key, instrument))
        s_pMap->Add(key, instrument);
}

CInstrument* CTheInstrMap::Get(int port, int channel)
{
    CInstrument* instrument;
    if (s_pMap && s_pMap->Lookup(KeyOf(port, channel), &instrument))
        return instrument;
    return SeqGetTheDefaultInstrument();
}

int CTheInstrMap::IsInstrumentInUse(CInstrument* instrument)
{
    if (!s_pMap)
        return 0;
    for (int i = 0; i < s_pMap->GetCount(); ++i)
        if (s_pMap->GetAt(i) == instrument)
            return 1;
    return 0;
}

void CTheInstrMap::OnInstrumentDeleted(CInstrument* instrument)
{
    if (!s_pMap)
        return;
    CInstrument* replacement = SeqGetTheDefaultInstrument();
    for (int i = 0; i < s_pMap->GetCount(); ++i)
        if (s_pMap->GetAt(i) == instrument)
            s_pMap->ElementAt(i) = replacement;
}
