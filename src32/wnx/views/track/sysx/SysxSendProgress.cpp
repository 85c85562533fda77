/*
 * Turns the byte count of the bank being sent into progress over the whole transfer, shown in the
 * percent-done box and the status bar. SetBank comes before each bank, so that OnSendProgress can
 * add the bank's offset to its count. A FALSE from the box goes straight back to the sender, and
 * End takes both displays down once, from the caller or the destructor.
 */
#include "src32/wnx/views/track/sysx/SysxSendProgress.h"

#include "src32/wnx/shell/errors/PctDone.h"
#include "src32/wnx/shell/program/FrameServices.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/views/track/sysx/SysxIds.h"

IOurSysxSend::IOurSysxSend(unsigned long total)
    : m_total(total ? total : 1)
    , m_caption(LoadProgramString(IDS_SYSX_SEND_CAPTION))
    , m_statusFormat(LoadProgramString(IDS_SYSX_SEND_STATUS))
{
}

IOurSysxSend::~IOurSysxSend()
{
    End();
}

void IOurSysxSend::SetBank(int bank, unsigned long offset)
{
    m_bank = bank;
    m_offset = offset;
}

void IOurSysxSend::ScaleForBox(unsigned long done, unsigned long total, long* shownDone, long* shownTotal)
{
    // A total of 200000 is halved twice to 50000, and 100000 done becomes 25000, so the ratio
    // holds.
    while (total > 0xFFFFul) {
        done >>= 1;
        total >>= 1;
    }
    *shownDone = static_cast<long>(done);
    *shownTotal = static_cast<long>(total);
}

BOOL IOurSysxSend::OnSendProgress(unsigned long sent)
{
    const unsigned long done = sent + m_offset;
    long shownDone = 0;
    long shownTotal = 0;
    ScaleForBox(done, m_total, &shownDone, &shownTotal);
    if (!UpdatePctDone(FrameWindow, shownDone, shownTotal, m_caption.c_str(), 1))
        return FALSE;
    // A repeated count leaves the status text alone; the start value of -1 lets a count of 0 be
    // shown.
    if (static_cast<long>(done) != m_lastReported) {
        ShowStatusMessage(m_statusFormat.c_str(), m_bank, done, m_total);
        m_lastReported = static_cast<long>(done);
    }
    return TRUE;
}

void IOurSysxSend::End()
{
    if (m_ended)
        return;
    m_ended = true;
    UpdatePctDone(FrameWindow, 0, 0, nullptr, 0);
    ShowStatusLine(nullptr);
}
