// The machine-control senders: what the engine tells an external machine
// (typically a tape transport that generates the time code) when a song
// follows SMPTE/MTC and its output properties enable machine control. Each
// sender does nothing for any other song (or none).
//
// The transport and the SMPTE/MTC timer manager call them; what they need to
// know of the transport (the record time filter, whether it records, Now)
// they pass in.
#pragma once

#include "seqeng/SeqApi.h"

class CSeq;

// The record time filter: punch in at from, out at thru (thru excluded).
struct MmcPunchRange
{
    bool enabled;
    long from;
    long thru;
};

class SEQENG_API MmcSenders
{
public:
    // MMC RESET, only the first time in the process.
    static void Reset(const CSeq* song);
    // ASSIGN SYSTEM MASTER; then, for a device id other than 127, WRITE and
    // MIDI TIME CODE COMMAND to that device.
    static void Assign(const CSeq* song);
    // LOCATE to time minus the pre-roll.
    static void Locate(const CSeq* song, long time);
    // With punch events: the punch range (or none), then DEFERRED PLAY.
    static void Play(const CSeq* song, const MmcPunchRange& filter);
    // The punch events: strobe at from, exit at thru; both 0 deletes them.
    static void Punch(const CSeq* song, long from, long thru);
    // RECORD STROBE when on, RECORD EXIT when off.
    static void Strobe(const CSeq* song, bool on);
    // RECORD EXIT when strobed, STOP, then (with punch events) no events.
    static void Stop(const CSeq* song);
    // Punching by strobe from the transport's idle poll while it plays.
    static void OnIdle(const CSeq* song, bool recording, const MmcPunchRange& filter, long now);

    static bool IsRecordStrobed();
    // Tests: a fresh process's flags (no reset sent, not strobed).
    static void ForgetProcessState();
};
