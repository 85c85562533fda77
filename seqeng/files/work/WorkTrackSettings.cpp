/*
 * Applies a staff layout and a bank-select method to a track, working on values that are already
 * set or read.
 */
#include "seqeng/files/work/WorkTrackSettings.h"

#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/model/tracks/Track.h"

void SetTrackStaff(CTrack* track, int splitKey, int clef)
{
    // Works on a copy, so the change reaches the track only through SetStaveConfig.
    CStaveConfig staff = track->GetStaveConfig();
    if (splitKey != 0)
        staff.SetSplitKey(splitKey);
    else
        staff.SetClef(clef);
    track->SetStaveConfig(staff);
}

void TakeAssignedBankSelMethod(CTrack* track)
{
    if (const CInstrument* instrument = CTheInstrMap::Get(track->GetPort(), track->GetChan()))
        track->SetBankSelectMethod(instrument->GetBankSelectMethod());
}
