// The undo actions on one event of a stream: insert, remove and modify
// (which may move the event in time or into another stream). Each performs
// its change, sends HINT_TRACK_EVENTS for the tracks of the stream and its
// linked clips, and pauses playback only when an audio clip changes in a
// way the play thread would notice.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "seqeng/model/events/Event.h"
#include "src32/wnx/edit/actions/StatedUndoAction.h"

class CStream;

class CInsertEvent : public CStatedUndoAction
{
public:
    CInsertEvent(CStream* stream, int index, const CEvent& event);
    static bool DoAndRecord(CStream* stream, int index, const CEvent& event, HWND sender);

    bool Do(HWND sender);
    const char* GetName() override;
    bool Undo() override;
    bool Redo() override;

private:
    CStream* m_pStream;
    int m_nIndex;
    CEvent m_event;
    int m_bNotify = 1;
};

class CRemoveEvent : public CStatedUndoAction
{
public:
    CRemoveEvent(CStream* stream, int index);
    static bool DoAndRecord(CStream* stream, int index, HWND sender);

    bool Do(HWND sender);
    const char* GetName() override;
    bool Undo() override;
    bool Redo() override;

private:
    void removeCaptured(HWND sender);

    CStream* m_pStream;
    int m_nIndex;
    CEvent m_event;
    int m_bNotify = 1;
};

class CModifyEvent : public CStatedUndoAction
{
public:
    CModifyEvent(CStream* oldStream, int oldIndex, CStream* newStream, const CEvent& newEvent, int afterEqualTimes);
    // The performed action, not recorded, or null (nothing changed).
    static CModifyEvent* Do(CStream* oldStream, int oldIndex, CStream* newStream, const CEvent& newEvent,
                            HWND sender, int afterEqualTimes, int* newIndex);
    static bool DoAndRecord(CStream* oldStream, int oldIndex, CStream* newStream, const CEvent& newEvent,
                            HWND sender, int afterEqualTimes, int* newIndex);

    bool Perform(HWND sender, int* newIndex);
    const char* GetName() override;
    bool Undo() override;
    bool Redo() override;

private:
    bool inPlace() const;
    bool exchange(CStream* fromStream, int fromIndex, const CEvent& present, CStream* toStream, int toIndex,
                  const CEvent& wanted);
    bool needsPause() const;
    void notify(HWND sender);

    CStream* m_pOldStream;
    int m_nOldIndex;
    CEvent m_oldEvent;
    CStream* m_pNewStream;
    int m_nNewIndex = 0;
    CEvent m_newEvent;
    int m_bAfterEqualTimes;
    int m_bNotify = 1;
};
