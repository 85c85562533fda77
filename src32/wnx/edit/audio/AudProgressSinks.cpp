/*
 * Turns the audio engine's OnProgress calls into updates of the percent-done box. Both sinks are
 * file-wide objects, and installing one makes it the engine's. A CNestedAudProgressScope counts
 * the clips and calls Begin before installing the nested sink; its destructor calls End before the
 * single sink returns.
 */
#include "src32/wnx/edit/audio/AudProgressSinks.h"

#include "audio/engine/entry/AudLib.h"
#include "src32/wnx/edit/audio/AudEventSniffer.h"
#include "src32/wnx/shell/errors/PctDone.h"
#include "src32/wnx/shell/program/FrameHandles.h"

namespace {

// The box's owner: the frame's last active pop-up, or the desktop before
// the frame exists.
HWND ProgressOwner()
{
    if (FrameWindow && ::IsWindow(FrameWindow))
        return ::GetLastActivePopup(FrameWindow);
    return ::GetDesktopWindow();
}

CSingleAudAdvise g_single;
CNestedAudAdvise g_nested;

} // namespace

BOOL CSingleAudAdvise::OnProgress(long done, long total, const char* text, int cancellable)
{
    if (!m_owner)
        m_owner = ProgressOwner();
    const int result = UpdatePctDone(m_owner, done, total, text, cancellable);
    // A total of zero or less ends the operation; forgetting the owner lets the next one choose
    // the pop-up active then.
    if (total <= 0)
        m_owner = nullptr;
    return result;
}

BOOL CNestedAudAdvise::OnProgress(long done, long total, const char* text, int cancellable)
{
    if (total == 0)
    {
        ++m_count;
        if (m_count < m_expected)
            return TRUE;
    }
    if (!m_owner)
        m_owner = ProgressOwner();
    // With 4 operations expected and 1 finished, 30 of 100 becomes 130 of 400. After the last one
    // total is 0, so the product is 0 too and the box gets its end signal.
    const int result = UpdatePctDone(m_owner, done + total * m_count, total * m_expected, text, cancellable);
    if (m_count >= m_expected)
        m_owner = nullptr;
    return result;
}

void CNestedAudAdvise::Begin(long expected)
{
    m_expected = expected;
    m_count = 0;
}

void CNestedAudAdvise::End()
{
    if (m_owner)
        UpdatePctDone(m_owner, 0, 0, nullptr, 0);
    m_owner = nullptr;
}

CSingleAudAdvise* GetSingleAudAdvise()
{
    return &g_single;
}

CNestedAudAdvise* GetNestedAudAdvise()
{
    return &g_nested;
}

void InstallSingleAudAdvise()
{
    AudSetProgressAdvise(&g_single);
}

CNestedAudProgressScope::CNestedAudProgressScope(CSelection* selection)
{
    long count = 0;
    if (SelectionHasAudioEvents(selection, &count) && count > 0)
    {
        g_nested.Begin(count);
        AudSetProgressAdvise(&g_nested);
        m_installed = true;
    }
}

CNestedAudProgressScope::~CNestedAudProgressScope()
{
    if (!m_installed)
        return;
    g_nested.End();
    InstallSingleAudAdvise();
}
