// CMetronome: a song's click settings. The sequencer core plays the click;
// the transport starts and stops it with these values.
#pragma once

#include "seqeng/SeqApi.h"
#include "seqeng/realtime/core/SeqCoreLayouts.h"

class SEQENG_API CMetronome
{
public:
    // A new song clicks while recording only, as MIDI notes on port 0 and
    // channel 9 (the tenth), key 42, velocity 127 accented and 100
    // otherwise, each 6 MIDI clocks long.
    CMetronome()
        : m_bIsOnDuringPlay(0),
          m_bIsOnDuringRec(1),
          m_bAccentFirstBeat(1),
          m_nCountInMeasures(0),
          m_bUsePCSpeaker(0),
          m_bUseMIDI(1),
          m_nPort(0),
          m_nChan(9),
          m_nMidiHiKey(42),
          m_nMidiLoKey(42),
          m_nMidiHiVel(127),
          m_nMidiLoVel(100),
          m_nMidiDurF8(6)
    {
    }

    // Setters store what they are given; the host's dialog keeps the ranges.
    int GetIsOnDuringPlay() const { return m_bIsOnDuringPlay; }
    void SetIsOnDuringPlay(int on) { m_bIsOnDuringPlay = on; }
    int GetIsOnDuringRec() const { return m_bIsOnDuringRec; }
    void SetIsOnDuringRec(int on) { m_bIsOnDuringRec = on; }
    int GetAccentFirstBeat() const { return m_bAccentFirstBeat; }
    void SetAccentFirstBeat(int on) { m_bAccentFirstBeat = on; }
    int GetCountInMeasures() const { return m_nCountInMeasures; }
    void SetCountInMeasures(int measures) { m_nCountInMeasures = measures; }
    int GetUsePCSpeaker() const { return m_bUsePCSpeaker; }
    void SetUsePCSpeaker(int on) { m_bUsePCSpeaker = on; }
    int GetUseMIDI() const { return m_bUseMIDI; }
    void SetUseMIDI(int on) { m_bUseMIDI = on; }
    int GetPort() const { return m_nPort; }
    void SetPort(int port) { m_nPort = port; }
    int GetChan() const { return m_nChan; }
    void SetChan(int chan) { m_nChan = chan; }
    int GetMidiHiKey() const { return m_nMidiHiKey; }
    void SetMidiHiKey(int key) { m_nMidiHiKey = key; }
    int GetMidiLoKey() const { return m_nMidiLoKey; }
    void SetMidiLoKey(int key) { m_nMidiLoKey = key; }
    int GetMidiHiVel() const { return m_nMidiHiVel; }
    void SetMidiHiVel(int vel) { m_nMidiHiVel = vel; }
    int GetMidiLoVel() const { return m_nMidiLoVel; }
    void SetMidiLoVel(int vel) { m_nMidiLoVel = vel; }
    // The click's length in MIDI clocks (24 per quarter note).
    int GetMidiDurF8() const { return m_nMidiDurF8; }
    void SetMidiDurF8(int clocks) { m_nMidiDurF8 = clocks; }

    // The record the core's metronome start takes, with the device of the
    // click's port (0 when the port has none).
    void FillCoreBlock(seqcore::MetronomeBlock* block) const;

private:
    int m_bIsOnDuringPlay;
    int m_bIsOnDuringRec;
    int m_bAccentFirstBeat;
    int m_nCountInMeasures;
    int m_bUsePCSpeaker;
    int m_bUseMIDI;
    int m_nPort;
    int m_nChan;
    int m_nMidiHiKey;
    int m_nMidiLoKey;
    int m_nMidiHiVel;
    int m_nMidiLoVel;
    int m_nMidiDurF8;
};
