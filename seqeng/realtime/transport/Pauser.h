// CPauser: a scope object with which the host stops the playing song around
// an edit and starts it again afterwards, recording first.
#pragma once

#include "seqeng/SeqApi.h"

class CSeq;

class SEQENG_API CPauser
{
public:
    // Raises the recording's pause count; when song plays, stops recording
    // and playback and remembers to resume them.
    explicit CPauser(const CSeq* song);
    ~CPauser();
    CPauser(const CPauser&) = delete;
    CPauser& operator=(const CPauser&) = delete;

    // Resumes what was stopped. The pause count is lowered once per pauser,
    // however often this runs (the destructor runs it too).
    void ResumeNow();
    void CancelPendingResumption();

private:
    int m_bResumePlay;
    int m_bResumeRecord;
    int m_bCountRaised;
};
