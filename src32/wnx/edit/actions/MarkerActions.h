// The undo actions on the marker map: adding, removing and changing a
// marker. They send HINT_MARKERS and never pause playback. Undo and Redo
// find a marker again by value when the stored index no longer holds it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "seqeng/model/maps/Marker.h"
#include "src32/wnx/edit/actions/StatedUndoAction.h"

class CSeq;

class CAddMarker : public CStatedUndoAction
{
public:
    CAddMarker(CSeq* song, const CMarker& marker);
    static bool DoAndRecord(CSeq* song, const CMarker& marker, HWND sender);

    bool Do(HWND sender);
    const char* GetName() override;
    bool Undo() override;
    bool Redo() override;

private:
    CSeq* m_pSeq;
    CMarker m_marker;
    int m_bNotify = 1;
};

class CRemoveMarker : public CStatedUndoAction
{
public:
    CRemoveMarker(CSeq* song, int index);
    static CRemoveMarker* Do(CSeq* song, int index, HWND sender);
    static bool DoAndRecord(CSeq* song, int index, HWND sender);

    bool Perform(HWND sender);
    const char* GetName() override;
    bool Undo() override;
    bool Redo() override;

private:
    CSeq* m_pSeq;
    CMarker m_marker;
    int m_nIndex;
    int m_bNotify = 1;
};

class CModifyMarker : public CStatedUndoAction
{
public:
    CModifyMarker(CSeq* song, int index, const CMarker& newMarker);
    static CModifyMarker* Do(CSeq* song, int index, const CMarker& newMarker, HWND sender);
    static bool DoAndRecord(CSeq* song, int index, const CMarker& newMarker, HWND sender);

    bool Perform(HWND sender);
    const char* GetName() override;
    bool Undo() override;
    bool Redo() override;

private:
    bool replace(const CMarker& present, const CMarker& wanted);

    CSeq* m_pSeq;
    CMarker m_newMarker;
    CMarker m_oldMarker;
    int m_nIndex;
    int m_bNotify = 1;
};

// The index of marker in the map: the stored index when the marker there
// equals it (time, lock and name), else its index found by value; -1 when
// it is not in the map.
int FindMarkerAgain(const CSeq* song, int index, const CMarker& marker);
