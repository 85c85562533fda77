// The effects of a song that the effect state's tests and its fuzz seeds
// write: loop 1 (post-fader, returning to output 2) with the plug-ins "Echo"
// and "Chorus", and track 3's insert (host value 9) with "Reverb", each
// plug-in keeping a short text as its state. The song's bridge must use an
// FxTest::Factory with plug-ins 1 to 3 installed.
#pragma once

#include "FxTestFactory.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"

namespace FxTest
{
inline void BuildSampleEffects(CSeq* song)
{
    IFxLoop* loop = nullptr;
    IFxChain* chain = nullptr;
    song->GetFxLoop(1, &loop, &chain, 0);
    loop->SetPostFader(1);
    loop->SetReturnChannel(2);
    const FxPlugInInfo first = PlugInInfo(1, "Echo");
    const FxPlugInInfo second = PlugInInfo(2, "Chorus");
    chain->Insert(0, &first);
    chain->Insert(1, &second);
    static_cast<Chain*>(chain)->At(0)->state = "alpha";
    static_cast<Chain*>(chain)->At(1)->state = "beta";
    CTrack* track = CTrack::Create(song, 3);
    IFxInsert* insert = nullptr;
    track->GetFxInsert(&insert, &chain, 1);
    insert->SetValue(9);
    const FxPlugInInfo third = PlugInInfo(3, "Reverb");
    chain->Insert(0, &third);
    static_cast<Chain*>(chain)->At(0)->state = "gamma";
}
}
