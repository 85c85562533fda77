/*
 * Sends the automatic banks in two passes over the numbers 0 to 255, the first adding up their
 * lengths and the second sending them.
 */
#include "playlist/app/media/AutoSysx.h"

#include "seqeng/model/song/Seq.h"

BOOL IOurSysxSend::OnSendProgress(unsigned long bytesSent)
{
    // Progress runs on across banks: after a first bank of 100 bytes, 20 bytes of the second are
    // recorded as 120.
    m_lLastReported = static_cast<long>(m_ulSentBefore + bytesSent);
    return TRUE;
}

void SendAutoSendSysxBanks(CSeq* song)
{
    if (!song)
        return;
    CIntToSysxBankPtrDict* banks = song->GetSysxBanks();
    unsigned long total = 0;
    for (int number = 0; number < 256; ++number)
    {
        CSysxBank* bank = nullptr;
        if (banks->Lookup(number, &bank) && bank && bank->GetIsAutoSend())
            total += bank->GetLength();
    }
    // Without an automatic bank, or with empty ones only, nothing is sent.
    if (total == 0)
        return;
    IOurSysxSend sender(total);
    unsigned long sent = 0;
    for (int number = 0; number < 256; ++number)
    {
        CSysxBank* bank = nullptr;
        if (!banks->Lookup(number, &bank) || !bank || !bank->GetIsAutoSend())
            continue;
        sender.Init(number, sent);
        const CSysxBank::SendResult result = bank->Send(&sender);
        if (result == CSysxBank::SendStopped || result == CSysxBank::SendRefused)
            return;
        sent += bank->GetLength();
    }
}
