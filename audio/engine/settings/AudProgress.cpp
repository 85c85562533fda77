// Progress reports of long operations.
#include "audio/engine/settings/AudProgress.h"

#include <cstring>

#include "audio/engine/entry/AudLib.h"
#include "audio/engine/entry/AudModule.h"
#include "util/memory/UtilHeap.h"

namespace {

// Passes the progress of an operation to one process-wide sink, which is not owned here. A
// CAudProgress holds a copy of its text for its lifetime, reports through Update and sends the
// closing report from its destructor.
CAudProgressAdvise* g_pProgressSink = nullptr;

char* CopyText(const char* text)
{
  size_t length = std::strlen(text);
  char* copy = static_cast<char*>(UtilAlloc(length + 1));
  // Null when memory ran out; the reports then send empty text.
  if (copy)
    std::memcpy(copy, text, length + 1);
  return copy;
}

} // namespace

void AudSetProgressAdvise(CAudProgressAdvise* sink)
{
  g_pProgressSink = sink;
}

CAudProgressAdvise* AudGetProgressAdvise()
{
  return g_pProgressSink;
}

CAudProgress::CAudProgress(int stringId, int cancellable)
    : m_pszText(nullptr), m_bCancellable(cancellable), m_bAborted(0)
{
  char text[256] = "";
  LoadStringA(AudGetInstance(), stringId, text, sizeof text);
  m_pszText = CopyText(text);
}

CAudProgress::CAudProgress(const char* text, int cancellable)
    : m_pszText(CopyText(text ? text : "")), m_bCancellable(cancellable), m_bAborted(0)
{
}

CAudProgress::~CAudProgress()
{
  // The end is reported even after an abort, and before the text it passes is freed.
  if (g_pProgressSink)
    g_pProgressSink->OnProgress(0, 0, m_pszText ? m_pszText : "", m_bCancellable);
  UtilFree(m_pszText);
}

int CAudProgress::Update(long done, long total)
{
  // The first refusal sets m_bAborted for good, so later calls return 0 without asking the sink.
  if (g_pProgressSink && !m_bAborted &&
      !g_pProgressSink->OnProgress(done, total, m_pszText ? m_pszText : "", m_bCancellable))
    m_bAborted = 1;
  return !m_bAborted;
}
