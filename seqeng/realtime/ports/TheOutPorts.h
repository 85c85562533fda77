// CTheOutPorts: the system's output port numbers. Ports 0 and above are MIDI
// outputs; ports below 0 are the audio engine's outputs: with A audio
// outputs, output channel c (0 <= c < A) is port c - A, so they run from -A
// (channel 0) to -1 (channel A - 1).
#pragma once

#include "seqeng/SeqApi.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CMidiOutDev;
class CEvent;
class CTrack;

// MIDI port p >= 0 is entry p modulo the table's size, so a song made for
// more ports than are configured plays its higher ports on the existing
// ones. The table lists opened devices only; the device list owns them.
// The configuration lives in "VLWSEQ.INI", section "MIDI Output Devices":
// "MaxOutPort", and the device name of each port by its number.
class SEQENG_API CTheOutPorts
{
public:
    // Engine open: the table, the configuration, the audio output count,
    // then (option "SendLocalOff", default 1) Local Control Off on every
    // channel of every open output device. 0 when the table cannot be made.
    static int OnSeqOpen();
    // Engine close: (option "SendLocalOn", default 0) Local Control On on
    // every channel of every open output device; then the table goes. The
    // devices stay open until the device list is destroyed.
    static void OnSeqClose();
    // Writes the table: key i = device name for each open entry, then
    // "MaxOutPort" = entries - 1.
    static int SaveConfig();
    // Opens the first device of that exact name and appends it as the next
    // port. 0 when no device has the name, it does not open, or the table
    // cannot grow.
    static int AddMidiOutPort(const char* name);
    // Empties the table and closes every open output device.
    static void RemoveAllMidiOutPorts();

    static int GetMidiPortCount();
    static int GetAudioPortCount();
    static int GetMidiConfigCount();
    static BOOL IsMidi(int port) { return port >= 0; }
    static BOOL IsAudio(int port) { return port < 0; }
    // By the wrap rule; null for a negative port or an empty table.
    static CMidiOutDev* GetMidiOutDev(int port);
    // The device name, the audio output's description for a negative port,
    // "" when there is no such output.
    static const char* GetName(int port);
    // Nothing for a negative port or a port without a device. status keeps
    // its top byte; data1 and data2 go into the second and third bytes.
    static void Send(int port, DWORD message);
    static void Send(int port, DWORD status, BYTE data1);
    static void Send(int port, DWORD status, BYTE data1, BYTE data2);

    // The audio output channel of port: port + A; -1 when there are no
    // audio outputs.
    static int GetAudioOutChan(int port);
    // The port of audio output channel chan: (chan modulo A) - A; 0 when
    // there are no audio outputs.
    static int ConvertAudioChannelToPortNumber(int chan);

    // chan, or the event's own channel when chan is -1.
    static int GetChanForEvent(const CEvent& event, int chan);
    // The event's kind (high nibble) with GetChanForEvent.
    static int MakeMidiStatusByte(const CEvent& event, int chan);

    // Sends the event at once to MIDI port's device on chan (-1: the
    // event's own), a note's key and velocity moved by the offsets (the
    // key by whole octaves within 0..127, the velocity within 1..127).
    // Nothing for a negative port or a port without a device.
    static void RenderMidiEvent(int port, int chan, const CEvent& event, int keyOffset, int velOffset);
    // The same on the track's port and channel. On an audio port, an MCI
    // command runs (now when stopped, else at the next idle poll) and a
    // controller goes to the audio track; other kinds send nothing.
    static void RenderEvent(CTrack* track, const CEvent& event, int keyOffset, int velOffset);

private:
    static int loadConfig();
};
