// Undo of recorded takes: Undo moves the take streams out of the song into
// a private holding song (made on the first Undo), Redo moves them back into
// the tracks of their numbers. The recording pass ("Recording") and the
// step recording ("Step Record") name the step.
#pragma once

#include "seqeng/model/streams/StreamContainers.h"
#include "src32/wnx/edit/undo/UndoAction.h"

class CSeq;
class CStream;

class CUndoTakeStreams : public CUndoAction
{
public:
    // Done at once: the streams are in the song.
    CUndoTakeStreams(int nameId, const CStreamPtrList& streams);
    CUndoTakeStreams(int nameId, CStream* stream);
    // Destroys the holding song with the streams it holds.
    ~CUndoTakeStreams() override;

    const char* GetName() override;
    bool CanUndo() override { return m_state == 0; }
    bool CanRedo() override { return m_state == 1; }
    bool Undo() override;
    bool Redo() override;

    int GetStreamCount() const { return m_streams.GetCount(); }

private:
    CUndoTakeStreams(const CUndoTakeStreams&) = delete;
    CUndoTakeStreams& operator=(const CUndoTakeStreams&) = delete;

    int m_nameId;
    int m_state = 0; // 0 done, 1 undone
    CSeq* m_holding = nullptr;
    CStreamPtrList m_streams;
};

// The takes of a recording pass.
class CUndoRecording : public CUndoTakeStreams
{
public:
    explicit CUndoRecording(const CStreamPtrList& streams);
};

// The take of a step recording.
class CUndoStepRecording : public CUndoTakeStreams
{
public:
    explicit CUndoStepRecording(CStream* take);
};
