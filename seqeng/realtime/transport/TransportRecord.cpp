// The transport's recording side: the record-ring intake on the input
// thread, the record track and takes, and step recording.
#include "seqeng/realtime/transport/Transport.h"

#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/core/RecordRingReader.h"
#include "seqeng/realtime/monitor/MidiInputMonitor.h"
#include "seqeng/realtime/record/Recording.h"
#include "seqeng/realtime/record/StepRecordObserver.h"
#include "seqeng/realtime/sysx/SysxRecorder.h"

#include <new>

namespace
{
// Non-null exactly while step recording is on. The observer is owned here: StartStepRecording
// stores it only after the input monitor has accepted it, and StopStepRecording unregisters,
// deletes and clears it.
StepRecordObserver* s_pStepRecorder = nullptr;

// The system-exclusive recorder records into the current take while the
// transport plays and records.
class SysxIntoTake : public ISysxRecordTarget
{
public:
    BOOL IsPlayingAndRecording() override { return CTransport::m_bPlay && CTransport::m_bRec; }
    void AppendRecordedSysx(long time, const BYTE* data, int length) override
    {
        CRecording::AppendRecordedSysx(time, data, length);
    }
};

// Static storage, because connectRecording hands out this object's address and nothing here takes
// it back.
SysxIntoTake s_sysxTarget;

bool InRecordTimeFilter(long tick)
{
    // Both ends are included: with a filter from 480 through 960, ticks 480 and 960 are recorded
    // and 961 is not. With the filter off every tick passes.
    return !CTransport::m_bRecordTimeFilter ||
           (CTransport::m_tRecordTimeFilterFrom <= tick && tick <= CTransport::m_tRecordTimeFilterThru);
}
} // namespace

void CTransport::connectRecording()
{
    CSysxRecorder::SetRecordTarget(&s_sysxTarget);
}

void CTransport::OnData(seqcore::RecordRing* ring)
{
    // Each slot goes back to the core before its entry is handled.
    seqcore::RecordEntry entry;
    while (seqcore::TakeRecordEntry(*ring, entry))
    {
        // Only the top four bits choose the branch. A value that matches neither marker is handled
        // as a short message.
        switch (entry.data & 0xF0000000u)
        {
        case seqcore::kRecordTakeBoundary:
            if (m_bRec)
                CRecording::CloseCurrentTake(entry.tick);
            break;
        case seqcore::kRecordSysxWaiting:
            // Passed on whether or not the transport records; the recorder can ask that through
            // the target's IsPlayingAndRecording.
            CSysxRecorder::OnData(entry.tick);
            break;
        default:
            // The play, record and time filter conditions limit only what goes into the take. The
            // monitor below gets the message in any case, so step recording, which listens there,
            // has its input while the transport is stopped.
            if (m_bPlay && m_bRec && InRecordTimeFilter(entry.tick))
                CRecording::RecordShortMessage(entry.tick, entry.data);
            CMidiInputMonitor::OnData(entry.data);
            break;
        }
    }
}

// Ensures a spare take both before the close and after it, so the next close finds one too. FALSE
// can therefore also mean that the take was closed but no new spare could be had.
BOOL CTransport::closeTakeAtNow()
{
    CSeq* song = m_pseqPlay;
    if (!song || !CRecording::EnsureSpareTake(song))
        return FALSE;
    CRecording::CloseCurrentTake(song->GetNow());
    return CRecording::EnsureSpareTake(song);
}

void CTransport::SetRecordTrack(int trackNumber)
{
    // While playing, the running take must end before the track changes. If it can't, playing
    // stops and the track changes all the same.
    if (m_bPlay && !closeTakeAtNow())
        Stop(0);
    CRecording::ChangeRecordTrack(m_pseqPlay, trackNumber);
}

BOOL CTransport::GetCurrentRecordStream(CStream** stream)
{
    return CRecording::GetCurrentTake(stream);
}

CStreamPtrList& CTransport::GetStreamsLastRecorded()
{
    return CRecording::GetLastRecordedStreams();
}

BOOL CTransport::CanCancelLoopRecordTake()
{
    return CRecording::CanCancelLoopRecordTake();
}

void CTransport::CancelLoopRecordTake()
{
    CRecording::CancelLoopRecordTake();
}

BOOL CTransport::StartStepRecording(CStream* stream, HWND window)
{
    // Refusing a second start keeps the pointer to the running observer from being overwritten.
    if (m_bPlay || s_pStepRecorder)
        return FALSE;
    StepRecordObserver* observer = new (std::nothrow) StepRecordObserver(stream, window);
    if (!observer)
        return FALSE;
    if (!CMidiInputMonitor::Add(observer))
    {
        // The monitor did not take the observer, so it is still ours to free.
        delete observer;
        return FALSE;
    }
    s_pStepRecorder = observer;
    return TRUE;
}

BOOL CTransport::IsStepRecording()
{
    return s_pStepRecorder != nullptr;
}

BOOL CTransport::StopStepRecording()
{
    if (!s_pStepRecorder)
        return FALSE;
    // Unregister first, so that the monitor never holds a pointer to a deleted observer.
    CMidiInputMonitor::Remove(s_pStepRecorder);
    delete s_pStepRecorder;
    s_pStepRecorder = nullptr;
    return TRUE;
}

void CTransport::SetStepRecordProps(long time, unsigned short duration, int velocity, long step)
{
    if (s_pStepRecorder)
        s_pStepRecorder->SetProps(time, duration, velocity, step);
}
