// Sending a cued song's system-exclusive banks that are marked to go out
// automatically, before it plays.
#pragma once

#include "seqeng/model/sysx/SysxBank.h"

// The progress sink of the sending; it always lets the send go on.
class IOurSysxSend : public ISysxSend
{
public:
    explicit IOurSysxSend(unsigned long total) : m_ulTotal(total ? total : 1) {}
    void Init(int bank, unsigned long sentBefore)
    {
        m_nBank = bank;
        m_ulSentBefore = sentBefore;
    }
    BOOL OnSendProgress(unsigned long bytesSent) override;

private:
    unsigned long m_ulTotal;
    unsigned long m_ulSentBefore = 0;
    int m_nBank = 0;
    long m_lLastReported = -1;
};

class CSeq;
// Sends song's automatic banks in number order; stops at a bank that was
// stopped or refused.
void SendAutoSendSysxBanks(CSeq* song);
