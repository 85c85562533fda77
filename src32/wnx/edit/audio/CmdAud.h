// The base of every command that changes audio clips. CCmdAudBase keeps
// what the audio engine needs of the selection: its range in samples, the
// song's tempo map and the engine's sample rate at the time of the run.
// CCmdAud gathers the selected clips of the snapshot into a temporary
// audio track and hands that track to Process, where a concrete command
// applies one offline effect. The track holds the snapshot's own clip
// objects, so the effect changes the copies and the swap puts them into
// the song; Undo swaps the untouched originals back.
#pragma once

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/Selection.h"

class CAudTrack;
class CTempoMap;

// Gives a stream its own copy of its events (a shared store is copied when
// event 0 is written back), so that the clips an effect changes belong to
// the snapshot; an empty stream is sorted.
void OwnStreamEvents(CStream* stream);

class CCmdAudBase : public CCommand
{
public:
    bool Prepare(CSelection* selection, CDuperSwapper* snapshot) override;

    long GetFromSample() const { return m_fromSample; }
    long GetThruSample() const { return m_thruSample; }
    long GetSampleRate() const { return m_sampleRate; }

protected:
    long m_fromSample = 0;
    long m_thruSample = 0;
    CTempoMap* m_tempoMap = nullptr; // the selection's song's, not owned
    long m_sampleRate = 0;
};

class CCmdAud : public CCmdAudBase, public IForEachEvent, public IForEachStream
{
public:
    // 1 and nothing processed when the selection holds no clip.
    bool DoIt(CSelection* mirror) override;
    // The effect on the gathered track over From..Thru sample.
    virtual bool Process() = 0;

    // The two walks of DoIt: every stream gets its own copy of its events
    // (so the clips the effect changes belong to the snapshot), then every
    // selected audio event goes onto the gathered track.
    int Visit(CSelection* sel, CStream* stream) override;
    int Visit(CSelection* sel, CStream* stream, int index) override;

protected:
    CAudTrack* m_gathered = nullptr; // valid only during DoIt
};
