/*
 * Holds one copy of the options for the whole process, filled from the settings on first use; the
 * once flag lets several threads ask for it first at the same time.
 */
#include "seqeng/files/smf/SmfOptions.h"

#include <mutex>

#include "seqeng/files/smf/SmfReader.h"
#include "seqeng/realtime/entry/SeqOptions.h"

namespace
{
// Format 0 files spread their channels over tracks 0 to 15; a lyric track
// outside them would have nowhere to go.
const int LastChannelTrack = 15;

SmfOptions g_options;
std::once_flag g_loaded;

void loadOnce()
{
    std::call_once(g_loaded, [] { g_options = ReadSmfOptions(); });
}
}

SmfOptions ReadSmfOptions()
{
    SmfOptions options;
    options.rolandStyleLyrics = ReadSeqOption("RolandStyleLyrics", 1) != 0;
    options.generalMidiSmfs = ReadSeqOption("GeneralMidiSMFs", 1) != 0;
    options.useSysxBanksInSetup = ReadSeqOption("UseSysxBanksInSetup", 1) != 0;
    options.bankSysxInSameBeat = ReadSeqOption("BankSysxInSameBeat", 1) != 0;
    options.forceGmSystem = ReadSeqOption("ForceGMSystem", 0) != 0;
    options.useCableMetaEvents = ReadSeqOption("UseCableMetaEvents", 1) != 0;
    // From 1-based to 0-based, then clamped: 4 gives 3, 0 gives -1 and then 0, 20 gives 19 and
    // then 15.
    int lyricTrack = ReadSeqOption("LyricTrack", 4) - 1;
    if (lyricTrack < 0)
        lyricTrack = 0;
    if (lyricTrack > LastChannelTrack)
        lyricTrack = LastChannelTrack;
    options.lyricTrack = lyricTrack;
    return options;
}

void LoadSmfOptions()
{
    loadOnce();
}

const SmfOptions& GetSmfOptions()
{
    loadOnce();
    return g_options;
}

void SetSmfOptions(const SmfOptions& options)
{
    // Loading first uses up the once flag; otherwise the next GetSmfOptions would load and
    // overwrite the options set here.
    loadOnce();
    g_options = options;
}
