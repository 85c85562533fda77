// Evaluating one expression text: a name or literal directly, a
// parenthesised call through one frame of the bounded evaluation stack,
// the call's arguments handed unevaluated to its built-in. And the
// argument readers that turn an argument text into a checked value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "src32/wnx/qsl/core/QslScope.h"
#include "src32/wnx/qsl/core/QslSplitter.h"
#include "src32/wnx/qsl/core/QslValue.h"

namespace qsl {

struct QslEvalFrame
{
    char* text;                     // the frame's own copy, split in place
    size_t capacity;                // bytes of the copy's block, kept for the next text of this depth
    char* args[kQslMaxPieces + 1];  // the pieces
};

QslValue EvalQslExpr(const char* text, QslScope* scope);

// Raises error 22 after the Escape box when the Escape key is down.
void CheckQslEscape();
// CheckQslEscape at a bounded rate: on the first evaluation of a run, then
// once the host's clock has moved kQslEscapePollMs on. Asking for the key's
// state costs far more than an evaluation; polled every few milliseconds,
// a press still ends the run at once for the person who made it.
void PollQslEscape();
const unsigned long kQslEscapePollMs = 10;

// The evaluation stack: "MaxEvalStack" frames on the script heap, at most
// kQslEvalStackLimit.
const int kQslEvalStackLimit = 256;
bool AllocQslEvalStack();
QslEvalFrame* PushQslFrame(const char* text);
bool PopQslFrame();
void PopAllQslFrames();
void FreeQslEvalStack();
int QslEvalDepth();

// Argument readers: evaluate, convert to the type (error 10), check the
// range (error 14); the detail is the argument text.
QslValue GetQslArg(QslType type, const char* text, QslScope* scope);
int32_t GetQslIntArg(const char* text, QslScope* scope, int32_t min, int32_t max);
uint16_t GetQslWordArg(const char* text, QslScope* scope, uint16_t min, uint16_t max);
int32_t GetQslLongArg(const char* text, QslScope* scope, int32_t min, int32_t max);
uint32_t GetQslDwordArg(const char* text, QslScope* scope, uint32_t min, uint32_t max);
char* GetQslStringArg(const char* text, QslScope* scope);

// Error 3 with the text as detail, but only while a run evaluates.
void ThrowQslArgCountError(const char* text);

} // namespace qsl
