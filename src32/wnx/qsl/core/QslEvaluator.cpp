#include "src32/wnx/qsl/core/QslEvaluator.h"

#include <algorithm>
#include <cstring>

#include "src32/wnx/qsl/core/QslBuiltins.h"
#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslHeap.h"
#include "src32/wnx/qsl/core/QslHost.h"
#include "src32/wnx/qsl/core/QslLiteral.h"
#include "src32/wnx/qsl/core/QslRunState.h"

namespace qsl {

namespace {

QslEvalFrame* g_frames = nullptr;
int g_frameCount = 0;
int g_depth = 0;

QslValue runMenuEntry(const QslBuiltin& entry, int n, char** args, QslScope* scope)
{
    IQslHost& host = QslHost();
    if (QslRun().inBody)
        ThrowQslError(QslErrNotInBody, args[0]);
    host.SetHelpContext(entry.commandId);
    QslValue result;
    if (n == 1 || !entry.handler)
    {
        if (!host.IsCommandEnabled(entry.commandId))
            ThrowQslError(QslErrMenuDisabled, args[0]);
        host.RunMenuCommand(entry.commandId);
        result = QslValue::Empty();
    }
    else
    {
        result = entry.handler(n, args, scope);
    }
    host.RestoreWaitCursor();
    return result;
}

} // namespace

void CheckQslEscape()
{
    IQslHost& host = QslHost();
    if (!host.IsEscapeDown())
        return;
    host.ShowEscapeBox();
    ThrowQslError(QslErrCancel, nullptr);
}

void PollQslEscape()
{
    QslRunState& run = QslRun();
    const unsigned long now = QslHost().TickCount();
    if (run.escapePolled && now - run.lastEscapePoll < kQslEscapePollMs)
        return;
    run.escapePolled = true;
    run.lastEscapePoll = now;
    CheckQslEscape();
}

bool AllocQslEvalStack()
{
    // Each frame also recurses on the interface thread's own stack: the
    // setting is capped so that a deep expression ends with error 12
    // instead of overflowing that stack.
    const int count = std::min(QslLanguageSettings().maxEvalStack, kQslEvalStackLimit);
    if (count < 0)
        return false;
    CQslHeap* heap = QslScriptHeap();
    g_frames = heap ? static_cast<QslEvalFrame*>(heap->Alloc(sizeof(QslEvalFrame) * static_cast<size_t>(count)))
                    : nullptr;
    g_frameCount = g_frames ? count : 0;
    g_depth = 0;
    return g_frames != nullptr;
}

QslEvalFrame* PushQslFrame(const char* text)
{
    CQslHeap* heap = QslScriptHeap();
    if (g_depth >= g_frameCount || !heap)
        ThrowQslError(QslErrEvalStack, text);
    QslEvalFrame* frame = &g_frames[g_depth];
    // Each depth keeps the block of its last copy: a loop's texts come back
    // to the same depth on every pass and fit the block they had.
    // Counted here: a library call costs more than these short texts.
    size_t size = 1;
    while (text[size - 1])
        ++size;
    if (size > frame->capacity)
    {
        heap->Free(frame->text);
        frame->text = nullptr;
        frame->capacity = 0;
        const size_t capacity = size < 64 ? 64 : size;
        char* block = static_cast<char*>(heap->Alloc(capacity));
        if (!block)
            ThrowQslError(QslErrEvalStack, text);
        frame->text = block;
        frame->capacity = capacity;
    }
    std::memcpy(frame->text, text, size);
    ++g_depth;
    return frame;
}

bool PopQslFrame()
{
    if (g_depth == 0)
        return false;
    --g_depth;
    return true;
}

void PopAllQslFrames()
{
    g_depth = 0;
}

void FreeQslEvalStack()
{
    PopAllQslFrames();
    for (int i = 0; i < g_frameCount; ++i)
        QslFree(g_frames[i].text);
    QslFree(g_frames);
    g_frames = nullptr;
    g_frameCount = 0;
}

int QslEvalDepth() { return g_depth; }

QslValue EvalQslExpr(const char* text, QslScope* scope)
{
    PollQslEscape();
    if (text[0] != '(')
    {
        const QslValue value = ReadQslName(scope, text);
        return value.type == Undefined ? ParseQslLiteral(text) : value;
    }
    QslEvalFrame* frame = PushQslFrame(text);
    const int n = SplitQslExpr(frame->text, frame->args, text);
    if (n == 0)
        ThrowQslError(QslErrUnknownProcedure, text);
    char** args = frame->args;
    const QslBuiltin* entry = FindQslBuiltin(args[0]);
    if (!entry)
        ThrowQslError(QslErrUnknownProcedure, args[0]);
    if (entry->argumentCount != kQslAnyCount && entry->argumentCount != n - 1)
        ThrowQslError(QslErrArgCount, args[0]);
    if (!entry->handler && entry->commandId <= 0)
        ThrowQslError(QslErrMiscellaneous, args[0]);
    const QslValue result = entry->commandId != 0 ? runMenuEntry(*entry, n, args, scope)
                                                  : entry->handler(n, args, scope);
    PopQslFrame();
    return result;
}

QslValue GetQslArg(QslType type, const char* text, QslScope* scope)
{
    QslValue value = EvalQslExpr(text, scope);
    if (value.type != type && !ConvertQslValue(value, type))
        ThrowQslError(QslErrTypes, text);
    return value;
}

namespace {

// The argument converted to type, its payload taken as a T and checked
// against the range.
template <class T>
T rangedArg(QslType type, const char* text, QslScope* scope, T min, T max)
{
    const T value = static_cast<T>(GetQslArg(type, text, scope).payload);
    if (value < min || value > max)
        ThrowQslError(QslErrRange, text);
    return value;
}

} // namespace

int32_t GetQslIntArg(const char* text, QslScope* scope, int32_t min, int32_t max)
{
    return rangedArg(Int, text, scope, min, max);
}

uint16_t GetQslWordArg(const char* text, QslScope* scope, uint16_t min, uint16_t max)
{
    return rangedArg(Word, text, scope, min, max);
}

int32_t GetQslLongArg(const char* text, QslScope* scope, int32_t min, int32_t max)
{
    return rangedArg(Long, text, scope, min, max);
}

uint32_t GetQslDwordArg(const char* text, QslScope* scope, uint32_t min, uint32_t max)
{
    return rangedArg(Dword, text, scope, min, max);
}

char* GetQslStringArg(const char* text, QslScope* scope)
{
    const QslValue value = GetQslArg(String, text, scope);
    return QslDuplicate(value.text ? value.text : "");
}

void ThrowQslArgCountError(const char* text)
{
    if (QslRun().evaluating)
        ThrowQslError(QslErrArgCount, text);
}

} // namespace qsl
