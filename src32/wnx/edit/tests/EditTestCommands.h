// Small commands for the tests of the command base and its snapshots: each
// makes one kind of change to the shadow song the way real commands do.
#pragma once

#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/Selection.h"

class CSeq;
class CStream;

// A song of two tracks (1 and 2), each with one clip of four notes, a tempo
// change, a meter change and a marker.
void FillTestSong(CSeq* song);
CStream* FirstStreamOf(CSeq* song, int track);

// Transposes every selected note one semitone up.
class CTestTransposeCommand : public CCommand, public IForEachEvent
{
public:
    UINT GetCommandId() override { return 263; }
    bool DoIt(CSelection* mirror) override { return mirror->ForEachEvent(this, 0) != 0; }
    int Visit(CSelection* sel, CStream* stream, int index) override;
};

// Changes nothing and succeeds.
class CTestNothingCommand : public CCommand
{
public:
    UINT GetCommandId() override { return 0; }
    bool DoIt(CSelection*) override { return true; }
};

// Creates track m_number with one clip of two notes.
class CTestCreateTrackCommand : public CCommand
{
public:
    explicit CTestCreateTrackCommand(int number) : m_number(number) {}
    UINT GetCommandId() override { return 0; }
    bool DoIt(CSelection* mirror) override;
    int m_number;
};

// Deletes track m_number.
class CTestDeleteTrackCommand : public CCommand
{
public:
    explicit CTestDeleteTrackCommand(int number) : m_number(number) {}
    UINT GetCommandId() override { return 0; }
    bool Prepare(CSelection* selection, CDuperSwapper* snapshot) override;
    bool DoIt(CSelection* mirror) override;
    int m_number;
};

// Deletes the first clip of track m_number.
class CTestDeleteClipCommand : public CCommand
{
public:
    explicit CTestDeleteClipCommand(int number) : m_number(number) {}
    UINT GetCommandId() override { return 0; }
    bool Prepare(CSelection* selection, CDuperSwapper* snapshot) override;
    bool DoIt(CSelection* mirror) override;
    int m_number;
    CStream* m_copy = nullptr;
};

// Adds a tempo change, a meter change or a marker.
class CTestMapCommand : public CCommand
{
public:
    enum Map
    {
        Tempo,
        Meter,
        Markers
    };
    explicit CTestMapCommand(Map map) : m_map(map) {}
    UINT GetCommandId() override { return 0; }
    bool DoIt(CSelection* mirror) override;
    Map m_map;
};

// Removes every selected event.
class CTestDeleteEventsCommand : public CCommand, public IForEachEvent
{
public:
    UINT GetCommandId() override { return 270; }
    bool DoIt(CSelection* mirror) override { return mirror->ForEachEvent(this, 0) != 0; }
    int Visit(CSelection* sel, CStream* stream, int index) override;
};
