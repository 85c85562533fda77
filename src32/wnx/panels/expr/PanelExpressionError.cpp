#include "src32/wnx/panels/expr/PanelExpressionError.h"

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
