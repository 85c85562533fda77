/*
 * Stops the transport for the life of a scope object if the given song is playing, then restarts
 * it, holding the pause count raised meanwhile.
 */
#include "seqeng/realtime/transport/Pauser.h"

#include "seqeng/realtime/transport/Transport.h"

CPauser::CPauser(const CSeq* song) : m_bResumePlay(0), m_bResumeRecord(0), m_bCountRaised(1)
{
    CTransport::RaisePauseCount();
    if (song && song == CTransport::GetPlaySeq() && CTransport::IsPlaying())
    {
        // Noted before playback stops, so recording can be restarted too.
        if (CTransport::IsRecording())
        {
            m_bResumeRecord = 1;
            CTransport::StopRecord();
        }
        m_bResumePlay = 1;
        CTransport::Stop(0);
    }
}

CPauser::~CPauser()
{
    try
    {
        ResumeNow();
    }
    catch (...)
    {
        // A destructor lets nothing escape.
    }
}

void CPauser::ResumeNow()
{
    if (m_bResumeRecord)
        CTransport::StartRecord();
    if (m_bResumePlay)
        CTransport::Start(nullptr, nullptr);
    // Cleared so that a later call, such as the destructor's, starts nothing again.
    CancelPendingResumption();
    if (m_bCountRaised)
    {
        m_bCountRaised = 0;
        CTransport::LowerPauseCount();
    }
}

void CPauser::CancelPendingResumption()
{
    m_bResumePlay = 0;
    m_bResumeRecord = 0;
}
