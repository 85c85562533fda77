/*
 * Holds the compiler's one recorded error and the innermost open FailedPanelTextWatch. Compiling
 * records errors, NoteFailedPanelText copies the current one into the watch, and
 * RestoreExpressionError puts such a copy back. The copy must be made before ClearExpressionError
 * resets the state for the next text.
 */
#include "src32/wnx/panels/expr/PanelExpressionError.h"

#include <new>

#include "src32/wnx/panels/expr/PanelTokens.h"

namespace {

struct ErrorState
{
    int flag = 0;
    int id = 0;
    int start = -1;
    int end = -1;
    int positioned = 0;
};

ErrorState g_error;

FailedPanelTextWatch* g_watch = nullptr;

} // namespace

void ClearExpressionError()
{
    g_error = ErrorState();
}

void RecordExpressionError(PanelTokenizer* tokenizer, int stringId)
{
    g_error.flag = 1;
    if (!tokenizer)
    {
        if (!g_error.positioned)
            g_error.id = stringId;
        return;
    }
    const int position = tokenizer->Position();
    // At an equal position the earlier error stays: for "1+" the parser's 1953 at offset 2 is not
    // replaced by the general 1945 recorded after it.
    if (position <= g_error.start)
        return;
    int end = position;
    if (tokenizer->Looked())
    {
        const PanelTokenValue& token = tokenizer->Peek();
        if (token.code != TokEnd)
            end = token.end;
    }
    g_error.id = stringId;
    g_error.start = position;
    g_error.end = end;
    g_error.positioned = 1;
}

int GetExpressionError(int* start, int* end)
{
    if (start)
        *start = g_error.start;
    if (end)
        *end = g_error.end;
    return g_error.flag;
}

int GetExpressionErrorId()
{
    return g_error.flag ? g_error.id : 0;
}

FailedPanelTextWatch::FailedPanelTextWatch() : m_outer(g_watch)
{
    g_watch = this;
}

// Watches form a chain through m_outer, so they must close in the reverse order of opening.
FailedPanelTextWatch::~FailedPanelTextWatch()
{
    g_watch = m_outer;
}

void NoteFailedPanelText(const char* text)
{
    if (!g_watch || g_watch->m_failed || !g_error.flag)
        return;
    g_watch->m_failed = true;
    g_watch->m_first.id = g_error.id;
    g_watch->m_first.start = g_error.start;
    g_watch->m_first.end = g_error.end;
    // Without memory for the text, the id and range are still kept.
    try
    {
        g_watch->m_first.text = text ? text : "";
    }
    catch (const std::bad_alloc&)
    {
    }
}

void RestoreExpressionError(const FailedPanelText& failed)
{
    g_error = ErrorState();
    g_error.flag = 1;
    g_error.id = failed.id;
    g_error.start = failed.start;
    g_error.end = failed.end;
    g_error.positioned = failed.start >= 0 ? 1 : 0;
}
