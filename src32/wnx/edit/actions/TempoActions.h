// The undo actions on the tempo map: adding a tempo change and changing
// one. Both send HINT_TEMPO and take the play thread's pause where the map
// it reads changes.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "seqeng/model/maps/Tempo.h"
#include "src32/wnx/edit/actions/StatedUndoAction.h"

class CSeq;

class CAddTempo : public CStatedUndoAction
{
public:
    CAddTempo(CSeq* song, const CTempo& tempo);
    // Refused while the transport records.
    static bool DoAndRecord(CSeq* song, const CTempo& tempo, HWND sender);

    bool Do(HWND sender);
    const char* GetName() override;
    bool Undo() override;
    bool Redo() override;

private:
    bool add(HWND sender);

    CSeq* m_pSeq;
    int m_nIndex = -1;
    CTempo m_tempo;
};

class CModifyTempo : public CStatedUndoAction
{
public:
    CModifyTempo(CSeq* song, int index, const CTempo& newTempo);
    // Refused while the transport records, unless the song runs on its
    // internal clock.
    static bool DoAndRecord(CSeq* song, int index, const CTempo& newTempo, HWND sender);

    bool Do(HWND sender);
    const char* GetName() override;
    bool Undo() override;
    bool Redo() override;

private:
    bool internalClock() const;
    bool replace(const CTempo& wanted, CTempo* replaced, HWND sender);
    bool apply(HWND sender);

    CSeq* m_pSeq;
    int m_nIndex;
    CTempo m_oldTempo;
    CTempo m_newTempo;
};
