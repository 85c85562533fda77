// The song-wide settings records: automatic rewind and loop (shuttle), the
// MIDI input filter, MIDI output and sync, and the table that splits
// recorded MIDI by channel into tracks. Plain records: public fields, a
// constructor that sets the defaults, and the member-wise copy.
#pragma once

#include "seqeng/SeqApi.h"

class SEQENG_API CSeqShuttleProps
{
public:
    CSeqShuttleProps();

    int m_bStopAtOn;      // playback stops at m_lStopAtTime
    int m_bRewindToOn;    // CSeq::Rewind goes to m_lRewindToTime first
    int m_bRestartOn;     // playback starts again after stopping
    long m_lRewindToTime; // ticks
    long m_lStopAtTime;   // ticks; the default is never reached

    // All three switches on: the song loops from the rewind-to time to the
    // stop-at time.
    int IsLooping() const { return m_bStopAtOn && m_bRewindToOn && m_bRestartOn; }
};

class SEQENG_API CSeqInputProps
{
public:
    // Bits of the event mask: bit n allows the MIDI status class 0x80 + 16n.
    enum
    {
        AllowNoteOff = 0x01,
        AllowNoteOn = 0x02,
        AllowKeyAft = 0x04,
        AllowControl = 0x08,
        AllowPatch = 0x10,
        AllowChanAft = 0x20,
        AllowWheel = 0x40,
        AllowSystem = 0x80,
        // Notes, controllers, patches and the wheel pass; pressure and
        // system messages are filtered.
        DefaultEventMask = AllowNoteOff | AllowNoteOn | AllowControl | AllowPatch | AllowWheel
    };

    CSeqInputProps();

    // 1 when the class of the status byte (0x80-0xFF) is allowed.
    int IsAllowedEvent(unsigned char status) const;
    // 1 when the channel (its low 4 bits) is allowed.
    int IsAllowedChannel(unsigned char channel) const;

    int m_nEventMask;
    int m_nChannelMask; // bit c allows channel c; all set by default
};

class SEQENG_API CSeqOutputProps
{
public:
    CSeqOutputProps();

    // Chase patches and controllers before play starts; off by default on
    // the slow processors of the 386 and 486 class.
    int m_bSearchback;
    int m_bZeroCtrlsOnStop;
    int m_bSendSongPosition;
    int m_bSendMidiSync;      // start, continue, stop and clock
    int m_bStartNeverContinue;
    int m_nSyncPort;          // MIDI output port of the sync messages; below 0 none
    int m_nLocateDelay;       // for the song position's recipient, in units of 54 ms
    int m_bMmcOn;             // MIDI Machine Control
    int m_nMmcDeviceNumber;

    // Gives the core the sync output settings: MIDI clock, start never
    // continue, and the device of the sync port (none below 0).
    void Update() const;

    // 1 when the processor is of the 386 or 486 class.
    static int IsSlowProcessor();
};

class SEQENG_API CSeqChan2Track
{
public:
    CSeqChan2Track();

    int m_bEnabled;                 // split recorded MIDI by channel
    unsigned char m_abTrack[16];    // per MIDI channel, the receiving track
};
