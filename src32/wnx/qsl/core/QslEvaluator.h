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

struct QslBuiltin;
struct QslSplitSlot;

// What a piece of a kept text was found to be. A name: a variable or a
// number, in a scope, while no name came or went (QslNameGeneration). A
// call: the slot of the depth below that split it, while that slot is not
// filled again (its stamp stays).
struct QslPieceName
{
    bool known;
    unsigned long generation;
    QslScope* scope;
    QslVariable* variable;       // or null: the number
    QslValue number;
    QslSplitSlot* split;         // the call's kept text (known when the stamps agree)
    uint64_t splitStamp;
};

// A text this depth split before, kept with its pieces: a loop comes back
// to the same texts, at the same addresses, on every pass, and a text
// found unchanged is not copied, split or looked up again. The block holds
// the pieces' pointers, what each piece was found to be, the text as it
// was, the split copy and, for each byte of the copy, the piece that
// starts there.
struct QslSplitSlot
{
    const char* source;          // where the text was
    size_t length;               // its length
    int count;                   // its pieces
    const QslBuiltin* entry;     // its built-in, once found and the call checked
    char** args;                 // the pieces, into split
    QslPieceName* names;         // one for each piece
    char* original;              // the text as it was, to tell it unchanged
    char* split;                 // the copy, split in place
    unsigned char* pieceAt;      // for each byte of split, the piece starting there
    void* block;
    size_t capacity;             // bytes of the block
    uint64_t stamp;              // new at each filling of the slot
    uint64_t parentStamp;        // the stamp of the kept text it is a piece of, or 0
};

const int kQslSplitSlots = 4;

struct QslEvalFrame
{
    char* text;                     // the frame's own copy, split in place
    size_t capacity;                // bytes of the copy's block, kept for the next text of this depth
    char* args[kQslMaxPieces + 1];  // the pieces
    QslSplitSlot slots[kQslSplitSlots];
    int nextSlot;                   // the slot a new text takes
};

QslValue EvalQslExpr(const char* text, QslScope* scope);

// The variable a name is in the scope (null when it is none), for a
// built-in that assigns to one of its pieces: found through what the piece
// remembers, while no name came or went, and remembered when looked up.
QslVariable* FindQslPieceVariable(const char* text, QslScope* scope);

// Raises error 22 after the Escape box when the Escape key is down.
void CheckQslEscape();
// CheckQslEscape at a bounded rate: on the first call a run evaluates, then
// at a call once the host's clock has moved kQslEscapePollMs on. Asking for
// the key's state costs far more than an evaluation; polled every few
// milliseconds, a press still ends the run at once for the person who made
// it. Reading the clock costs more than a short call too: it is read at one
// call in kQslCallsPerClockRead, and at the call after a menu command (the
// one kind of call that may take long on its own).
void PollQslEscape();
const unsigned long kQslEscapePollMs = 10;
const int kQslCallsPerClockRead = 16;

// The evaluation stack: "MaxEvalStack" frames on the script heap, at most
// kQslEvalStackLimit.
const int kQslEvalStackLimit = 256;
bool AllocQslEvalStack();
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
