// CMidiEcho: a song's MIDI thru settings: whether and where the sequencer
// core echoes MIDI input, moved to which channel and by which key and
// velocity offsets. In the automatic mode the host keeps port, channel and
// offsets equal to those of its current track.
#pragma once

#include "seqeng/SeqApi.h"

class SEQENG_API CMidiEcho
{
public:
    enum Mode
    {
        ModeNone = 0,   // no echo
        ModeManual = 1, // fixed port and channel
        ModeAuto = 2    // the host follows the current track
    };

    // Mode auto, port 0, channel 0, no offsets. The first echo made in the
    // process reads the local-on port from the engine's options.
    CMidiEcho();

    Mode GetMode() const { return m_eMode; }
    void SetMode(Mode mode) { m_eMode = mode; }
    // Negative: the echo goes nowhere.
    int GetPort() const { return m_nPort; }
    void SetPort(int port) { m_nPort = port; }
    int GetChan() const { return m_nChan; }
    void SetChan(int chan) { m_nChan = chan; }
    int GetKeyPlus() const { return m_nKeyPlus; }
    void SetKeyPlus(int offset) { m_nKeyPlus = offset; }
    int GetVelPlus() const { return m_nVelPlus; }
    void SetVelPlus(int offset) { m_nVelPlus = offset; }

    // The output port that keeps local control on, shared by all songs and
    // kept in the options as "LocalOnPort"; -1 for none.
    // Hands the settings to the sequencer core: mode, the device of the echo
    // port and of the local-on port (none for a negative port or a port
    // without a device), channel and offsets.
    void Update() const;

    static int GetLocalOnPort();
    static void SetLocalOnPort(int port);

    static int m_nLocalOnPort;

private:
    Mode m_eMode;
    int m_nPort;
    int m_nChan;
    int m_nKeyPlus;
    int m_nVelPlus;
};
