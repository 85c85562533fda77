// What the panels' model needs of the program around it: the song, the
// engine's output ports, the shell's Solo, hints and settings, the audio
// inputs and the script language. The program installs its own (the
// shell's and the engine's calls, PanelHostShell.cpp); tests and the
// native build install theirs. An entry left null does nothing.
#pragma once

class CSeq;
class CTrack;
class CEvent;

struct PanelHost
{
    // The open song (null when none) and its Now.
    CSeq* (*GetSong)() = nullptr;
    long (*GetNow)() = nullptr;
    // Sends an event now through the track's port and channel, or straight
    // to a MIDI output port.
    void (*RenderEvent)(CTrack* track, const CEvent& event) = nullptr;
    void (*RenderMidiEvent)(int port, const CEvent& event) = nullptr;
    // The song's track of a 0-based number, or null.
    CTrack* (*LookupTrack)(int number) = nullptr;
    // 1 when the song has the track with a stream (made when missing).
    int (*EnsureTrack)(int number) = nullptr;
    // Track Solo: the solo track through number, 1 while one is active.
    int (*GetSoloTrack)(int* number) = nullptr;
    void (*SoloTrack)(int number) = nullptr;
    void (*UnsoloTracks)() = nullptr;
    // Broadcasts an update hint to the views.
    void (*UpdateAllViews)(unsigned hint, long value) = nullptr;
    // 1 while the transport plays, or records.
    int (*IsPlaying)() = nullptr;
    int (*IsRecording)() = nullptr;
    // The audio inputs: their count, the track an input records into (-1
    // for none), and routing an input to a track (-1 unroutes it).
    int (*GetAudioInputCount)() = nullptr;
    int (*GetInputTrack)(int input) = nullptr;
    void (*SetInputTrack)(int input, int track) = nullptr;
    // An input was routed: a song on the internal clock takes the audio
    // clock, the shell hears of it and the song counts as changed.
    void (*UseAudioClock)() = nullptr;
    // A short error sound.
    void (*Beep)() = nullptr;
    // Runs a command binding (a menu command id).
    void (*RunCommand)(unsigned command) = nullptr;
};

PanelHost& GetPanelHost();
// Installs a host; returns the one it replaces.
PanelHost SetPanelHost(const PanelHost& host);
