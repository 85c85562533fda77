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
    // A command may take long: the next call reads the clock.
    QslRun().callsBeforeClock = 1;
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

namespace {

// The clock read of PollQslEscape, apart, so that the count before it is
// made inline at every call.
[[gnu::noinline]] void pollByTheClock()
{
    QslRunState& run = QslRun();
    run.callsBeforeClock = kQslCallsPerClockRead;
    const unsigned long now = QslHost().TickCount();
    if (run.escapePolled && now - run.lastEscapePoll < kQslEscapePollMs)
        return;
    run.escapePolled = true;
    run.lastEscapePoll = now;
    CheckQslEscape();
}

} // namespace

void PollQslEscape()
{
    QslRunState& run = QslRun();
    if (!run.escapePolled || --run.callsBeforeClock <= 0)
        pollByTheClock();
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
    PopAllQslFrames();
    return g_frames != nullptr;
}

namespace {

size_t textSize(const char* text)
{
    // Counted here: a library call costs more than these short texts.
    size_t size = 1;
    while (text[size - 1])
        ++size;
    return size;
}

// The next frame, or error 12 when every frame is in use.
QslEvalFrame* enterFrame(const char* text)
{
    if (g_depth >= g_frameCount || !QslScriptHeap())
        ThrowQslError(QslErrEvalStack, text);
    return &g_frames[g_depth++];
}

// The frame's own copy of the text (size bytes, the NUL counted).
void copyIntoFrame(QslEvalFrame& frame, const char* text, size_t size)
{
    // Each depth keeps the block of its last copy: a loop's texts come back
    // to the same depth on every pass and fit the block they had.
    if (size > frame.capacity)
    {
        CQslHeap* heap = QslScriptHeap();
        heap->Free(frame.text);
        frame.text = nullptr;
        frame.capacity = 0;
        const size_t capacity = size < 64 ? 64 : size;
        char* block = static_cast<char*>(heap->Alloc(capacity));
        if (!block)
        {
            --g_depth;
            ThrowQslError(QslErrEvalStack, text);
        }
        frame.text = block;
        frame.capacity = capacity;
    }
    std::memcpy(frame.text, text, size);
}

uint64_t g_stamps = 0;

// The slot of a frame whose text is not kept: no text lies within it.
QslSplitSlot g_notKept = {};

// The kept text of the innermost call being run (its handler evaluates
// its pieces), or g_notKept.
QslSplitSlot* g_running = &g_notKept;

// The kept text the call around evaluates, when the text is one of its
// pieces (or lies within it); null otherwise.
const QslSplitSlot* enclosingSplit(const char* text)
{
    const QslSplitSlot* slot = g_running;
    if (slot == &g_notKept || text < slot->split || text >= slot->split + slot->length)
        return nullptr;
    return slot;
}

// The piece of a kept text that text is, when the text is one (null
// otherwise): the kept pieces of a call are evaluated from its handler
// with these very addresses.
QslPieceName* keptPiece(const QslSplitSlot* slot, const char* text)
{
    // A text before the copy wraps round to a large offset.
    const uintptr_t offset = reinterpret_cast<uintptr_t>(text) - reinterpret_cast<uintptr_t>(slot->split);
    if (offset >= slot->length)
        return nullptr;
    const int index = slot->pieceAt[offset];
    return slot->args[index] == text ? &slot->names[index] : nullptr;
}

// What a piece of the call being run was found to be, when its text was
// kept; null otherwise.
QslPieceName* pieceName(const char* text)
{
    return keptPiece(g_running, text);
}

// The slot of this depth that split this very text before, if any.
QslSplitSlot* findSplit(QslEvalFrame& frame, const char* text)
{
    const QslSplitSlot* parent = enclosingSplit(text);
    for (QslSplitSlot& slot : frame.slots)
    {
        if (slot.source != text || !slot.original)
            continue;
        // A piece of a kept text that has not been filled again since is
        // the text it was.
        if (parent && slot.parentStamp == parent->stamp)
            return &slot;
        const char* kept = slot.original;
        const char* now = text;
        while (*kept && *kept == *now)
        {
            ++kept;
            ++now;
        }
        return *kept == *now ? &slot : nullptr;
    }
    return nullptr;
}

// Keeps the frame's split copy of the text in a slot of its depth; null
// (and nothing kept) when the script heap has no room for it.
QslSplitSlot* keepSplit(QslEvalFrame& frame, const char* text, size_t size, int count)
{
    QslSplitSlot* slot = nullptr;
    for (QslSplitSlot& candidate : frame.slots)
        if (candidate.source == text)
            slot = &candidate;
    if (!slot)
    {
        slot = &frame.slots[frame.nextSlot];
        frame.nextSlot = (frame.nextSlot + 1) % kQslSplitSlots;
    }
    slot->source = nullptr;
    slot->original = nullptr;
    // A new stamp at once: whatever knew the slot's old text lets go of it.
    slot->stamp = ++g_stamps;
    // The pointers, rounded up so that the pieces' records after them keep
    // their alignment (8 bytes for the stamp, also on the 32-bit program).
    const size_t align = alignof(QslPieceName);
    const size_t pointers = (sizeof(char*) * (static_cast<size_t>(count) + 1) + align - 1) / align * align;
    const size_t names = sizeof(QslPieceName) * static_cast<size_t>(count);
    const size_t need = pointers + names + 3 * size;
    if (need > slot->capacity)
    {
        CQslHeap* heap = QslScriptHeap();
        heap->Free(slot->block);
        slot->block = heap->Alloc(need);
        slot->capacity = slot->block ? need : 0;
        if (!slot->block)
            return nullptr;
    }
    char* bytes = static_cast<char*>(slot->block);
    slot->args = reinterpret_cast<char**>(bytes);
    slot->names = reinterpret_cast<QslPieceName*>(bytes + pointers);
    for (int i = 0; i < count; ++i)
    {
        // Known as nothing: the stamp is none the no-text slot has.
        slot->names[i].known = false;
        slot->names[i].split = &g_notKept;
        slot->names[i].splitStamp = 1;
    }
    slot->original = bytes + pointers + names;
    slot->split = slot->original + size;
    slot->pieceAt = reinterpret_cast<unsigned char*>(slot->split + size);
    std::memcpy(slot->original, text, size);
    std::memcpy(slot->split, frame.text, size);
    std::memset(slot->pieceAt, 0, size);
    for (int i = 0; i < count; ++i)
    {
        const ptrdiff_t offset = frame.args[i] - frame.text;
        slot->args[i] = slot->split + offset;
        slot->pieceAt[offset] = static_cast<unsigned char>(i);
    }
    slot->args[count] = nullptr;
    slot->source = text;
    slot->length = size - 1;
    slot->count = count;
    slot->entry = nullptr;
    const QslSplitSlot* parent = enclosingSplit(text);
    slot->parentStamp = parent ? parent->stamp : 0;
    return slot;
}

// A name or literal not remembered: a variable, else a special name, else
// a literal; remembered in its piece, when it is one, unless it reads the
// song or makes a string.
[[gnu::noinline]] QslValue lookUpName(const char* text, QslScope* scope, QslPieceName* piece)
{
    QslVariable* variable = FindQslVariable(scope, text, true);
    QslValue value;
    if (variable)
    {
        value = ReadQslVariable(*variable);
    }
    else
    {
        // The special names read the song each time: never remembered.
        value = ReadQslSpecialName(text);
        if (value.type != Undefined)
            return value;
        value = ParseQslLiteral(text);
        // A string literal is a fresh copy each time.
        if (!IsQslNumber(value.type))
            return value;
    }
    if (piece)
    {
        piece->known = true;
        piece->generation = QslNameGeneration();
        piece->scope = scope;
        piece->variable = variable;
        piece->number = value;
    }
    return value;
}

// Whether what the piece remembers still holds in this scope.
inline bool stillKnown(const QslPieceName* piece, QslScope* scope)
{
    return piece && piece->known && piece->generation == QslNameGeneration() && piece->scope == scope;
}

// A call not found kept through the piece it is, or kept but not yet
// found to be a valid call of a built-in: looked for among the kept texts
// of its depth, else split (and kept), its built-in found, its pieces
// counted, and called.
[[gnu::noinline]] QslValue evalCallSlowly(QslEvalFrame& frame, const char* text, QslScope* scope,
                                          QslPieceName* piece)
{
    QslSplitSlot* slot = findSplit(frame, text);
    char** args;
    int n;
    if (slot)
    {
        args = slot->args;
        n = slot->count;
    }
    else
    {
        const size_t size = textSize(text);
        copyIntoFrame(frame, text, size);
        n = SplitQslExpr(frame.text, frame.args, text);
        args = frame.args;
        // The pieces handed on are the kept ones, so that the texts
        // evaluated from them are known as pieces of a kept text.
        if (n > 0)
            slot = keepSplit(frame, text, size, n);
        if (slot)
            args = slot->args;
    }
    if (slot && piece)
    {
        piece->split = slot;
        piece->splitStamp = slot->stamp;
    }
    if (n == 0)
        ThrowQslError(QslErrUnknownProcedure, text);
    const QslBuiltin* entry = slot ? slot->entry : nullptr;
    if (!entry)
    {
        entry = FindQslBuiltin(args[0]);
        if (!entry)
            ThrowQslError(QslErrUnknownProcedure, args[0]);
        if (entry->argumentCount != kQslAnyCount && entry->argumentCount != n - 1)
            ThrowQslError(QslErrArgCount, args[0]);
        if (!entry->handler && entry->commandId <= 0)
            ThrowQslError(QslErrMiscellaneous, args[0]);
        // Kept only once the call is known to be good: a kept text with
        // its built-in is called without these checks.
        if (slot)
            slot->entry = entry;
    }
    QslSplitSlot* outer = g_running;
    g_running = slot ? slot : &g_notKept;
    const QslValue result = entry->commandId != 0 ? runMenuEntry(*entry, n, args, scope)
                                                  : entry->handler(n, args, scope);
    g_running = outer;
    --g_depth;
    return result;
}

// A parenthesised call, through a frame of the evaluation stack.
[[gnu::noinline]] QslValue evalCall(const char* text, QslScope* scope)
{
    // Escape is asked for where calls begin, which every loop makes: a name
    // or literal runs no built-in and takes a bounded moment.
    PollQslEscape();
    QslEvalFrame* frame = enterFrame(text);
    // A piece of the call above knows the slot that split it, while that
    // slot is not filled again.
    QslSplitSlot* outer = g_running;
    QslPieceName* piece = keptPiece(outer, text);
    QslSplitSlot* slot = piece && piece->split->stamp == piece->splitStamp ? piece->split : nullptr;
    if (!slot || !slot->entry)
        return evalCallSlowly(*frame, text, scope, piece);
    g_running = slot;
    const QslBuiltin* entry = slot->entry;
    const QslValue result = entry->commandId != 0 ? runMenuEntry(*entry, slot->count, slot->args, scope)
                                                  : entry->handler(slot->count, slot->args, scope);
    g_running = outer;
    --g_depth;
    return result;
}

[[gnu::noinline]] QslVariable* lookUpPieceVariable(const char* text, QslScope* scope, QslPieceName* piece)
{
    QslVariable* variable = FindQslVariable(scope, text, true);
    if (variable && piece)
    {
        piece->known = true;
        piece->generation = QslNameGeneration();
        piece->scope = scope;
        piece->variable = variable;
    }
    return variable;
}

} // namespace

void PopAllQslFrames()
{
    g_depth = 0;
    g_running = &g_notKept;
}

void FreeQslEvalStack()
{
    PopAllQslFrames();
    for (int i = 0; i < g_frameCount; ++i)
    {
        QslFree(g_frames[i].text);
        for (QslSplitSlot& slot : g_frames[i].slots)
            QslFree(slot.block);
    }
    QslFree(g_frames);
    g_frames = nullptr;
    g_frameCount = 0;
}

int QslEvalDepth() { return g_depth; }

QslValue EvalQslExpr(const char* text, QslScope* scope)
{
    if (text[0] == '(')
        return evalCall(text, scope);
    // A name or literal: most are pieces of a kept text, found as before.
    QslPieceName* piece = pieceName(text);
    if (stillKnown(piece, scope))
        return piece->variable ? ReadQslVariable(*piece->variable) : piece->number;
    return lookUpName(text, scope, piece);
}

QslVariable* FindQslPieceVariable(const char* text, QslScope* scope)
{
    QslPieceName* piece = pieceName(text);
    if (stillKnown(piece, scope))
        return piece->variable;
    return lookUpPieceVariable(text, scope, piece);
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
