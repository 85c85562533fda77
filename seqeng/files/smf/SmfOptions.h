// The Standard MIDI File options of "VLWSEQ.INI" (section "Options"), shared
// by the reader and the writer. They are read once per process, at the first
// call of any reader or writer entry point.
#pragma once

#include "seqeng/SeqApi.h"

struct SmfOptions
{
    // Lyric syllables change between the file's trailing-space and the
    // song's trailing-hyphen convention ("RolandStyleLyrics", 1).
    int rolandStyleLyrics;
    // Set-up handling of General MIDI files: the set-up part lasts until the
    // first note, a reset bank makes later set-up banks auto-send, and the
    // writer plans a set-up measure ("GeneralMidiSMFs", 1).
    int generalMidiSmfs;
    // System-exclusive messages of the set-up part become banks
    // ("UseSysxBanksInSetup", 1).
    int useSysxBanksInSetup;
    // Messages within one beat join one bank; off: only at the same tick
    // ("BankSysxInSameBeat", 1).
    int bankSysxInSameBeat;
    // Every set-up bank is sent automatically ("ForceGMSystem", 0).
    int forceGmSystem;
    // The writer writes port meta events ("UseCableMetaEvents", 1).
    int useCableMetaEvents;
    // The track (0-based) that takes the lyrics of a format 0 file:
    // "LyricTrack" (1-based, 4) less 1, held to the 16 channel tracks.
    int lyricTrack;
};

// The options as the reader and writer use them: loaded at the first call.
SEQENG_API const SmfOptions& GetSmfOptions();
// Replaces the options for the rest of the process (tests, hosts).
SEQENG_API void SetSmfOptions(const SmfOptions& options);
// Reads the options from "VLWSEQ.INI" now, whatever was loaded before.
SEQENG_API SmfOptions ReadSmfOptions();
