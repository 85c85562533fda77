// The progress of a transfer of one or more system-exclusive banks: the
// percent-done box over the whole transfer (with Cancel) and a status line
// that counts the bytes sent.
#pragma once

#include "seqeng/model/sysx/SysxBank.h"

#include <string>

class IOurSysxSend : public ISysxSend
{
public:
    // total: the bytes of the whole transfer (0 counts as 1).
    explicit IOurSysxSend(unsigned long total);
    // Ends the transfer's progress when End was not called.
    ~IOurSysxSend();
    IOurSysxSend(const IOurSysxSend&) = delete;
    IOurSysxSend& operator=(const IOurSysxSend&) = delete;

    // Before each bank: its number and its offset in the transfer.
    void SetBank(int bank, unsigned long offset);
    // Bytes of the current bank sent so far; FALSE when the user cancelled.
    BOOL OnSendProgress(unsigned long sent) override;
    // Closes the progress box and gives the status bar back.
    void End();

    // The pair the box shows: done and total halved together until the
    // total fits in 16 bits, so the box's arithmetic never overflows.
    static void ScaleForBox(unsigned long done, unsigned long total, long* shownDone, long* shownTotal);

private:
    unsigned long m_total;
    unsigned long m_offset = 0;
    int m_bank = 0;
    long m_lastReported = -1;
    bool m_ended = false;
    std::string m_caption;
    std::string m_statusFormat;
};
