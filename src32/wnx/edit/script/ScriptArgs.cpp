/*
 * Turns the positional values of a script call into checked numbers and texts, and fills a
 * dialog's field table from them. The readers raise a CScriptError at the first misfit, so a
 * caller gets a fitting value or none. FillFieldsFromArgs works in two passes: numberRange
 * supplies the bounds and the numbers are read, then the fields are written. Text goes into the
 * buffer whose address the field holds, while a number replaces the field's value itself.
 */
#include "src32/wnx/edit/script/ScriptArgs.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "seqeng/model/events/Event.h"
#include "src32/wnx/shell/ui/DialogField.h"

ScriptValue ScriptValue::OfNumber(long value)
{
    ScriptValue result;
    result.kind = Number;
    result.number = value;
    return result;
}

ScriptValue ScriptValue::OfText(const char* value)
{
    ScriptValue result;
    result.kind = Text;
    // A std::string cannot be assigned a null pointer, so null becomes an empty text.
    result.text = value ? value : "";
    return result;
}

ScriptValue QslEmptyValue()
{
    return ScriptValue();
}

void ThrowQslArgCountError()
{
    throw CScriptError(ScriptErrorArgCount);
}

long GetQslLongArg(const IScriptArgs& args, int index, long min, long max)
{
    // Tested first because GetAt may be called only with an existing index.
    if (index < 0 || index >= args.GetCount())
        ThrowQslArgCountError();
    if (args.GetAt(index).kind != ScriptValue::Number)
        throw CScriptError(ScriptErrorTypes);
    const long value = args.GetAt(index).number;
    if (value < min || value > max)
        throw CScriptError(ScriptErrorOutOfRange);
    return value;
}

int GetQslIntArg(const IScriptArgs& args, int index, int min, int max)
{
    // Both bounds are ints, so a value that passed them fits the cast.
    return static_cast<int>(GetQslLongArg(args, index, min, max));
}

std::string GetQslStringArg(const IScriptArgs& args, int index)
{
    if (index < 0 || index >= args.GetCount())
        ThrowQslArgCountError();
    const ScriptValue& value = args.GetAt(index);
    // There is no error 10 here: whatever is not a number yields its text member.
    return value.kind == ScriptValue::Number ? std::to_string(value.number) : value.text;
}

namespace {

// The numbers a field of a kind accepts from a script; false for the kinds
// that only a dialog can set.
bool numberRange(const DialogField& field, long* min, long* max)
{
    switch (field.kind)
    {
    case Integer:
    case Semitones:
    case CoarseInteger:
    case Unsigned16:
    case Hundredths:
    case Sixtyfourths:
        *min = field.min;
        *max = field.max;
        return true;
    case LongInteger:
    case TickOffset:
        *min = LONG_MIN;
        *max = LONG_MAX;
        return true;
    // The bounds of time fields are the steps of their keys, not limits.
    case MbtTime:
    case SmpteTime:
    case Time:
        *min = 0;
        *max = CEvent::MaxTime;
        return true;
    case Pitch:
        *min = 0;
        *max = 127;
        return true;
    case Duration16:
        *min = 0;
        *max = 0xFFFF;
        return true;
    case Track:
        *min = 0;
        *max = 255;
        return true;
    case Check:
        *min = 0;
        *max = 1;
        return true;
    // A script counts a radio group's choices from 0: a field with min 100 and max 103 accepts
    // 0..3.
    case Radio:
        *min = 0;
        *max = field.max - field.min;
        return true;
    case Bank:
    case BankOrNumber:
        *min = -1;
        *max = 16383;
        return true;
    // FillFieldsFromArgs turns this answer into error 3.
    default: return false;
    }
}

bool isTextKind(int kind)
{
    return kind == ValueKind::Text || kind == MultiLineText;
}

} // namespace

void FillFieldsFromArgs(const IScriptArgs& args, DialogField* fields, int count)
{
    if (args.GetCount() != count + 1)
        ThrowQslArgCountError();
    // Every argument is checked before any is stored.
    std::vector<long> numbers(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const DialogField& field = fields[i];
        long min = 0, max = 0;
        if (isTextKind(field.kind))
        {
            // The second pass needs a buffer with room for at least the terminator; otherwise it
            // would write through null or turn a negative max - 1 into a huge size.
            if (!field.value || field.max <= 0)
                ThrowQslArgCountError();
            continue;
        }
        if (!numberRange(field, &min, &max))
            ThrowQslArgCountError();
        // Argument 0 is the built-in, so field i reads argument i + 1.
        numbers[static_cast<size_t>(i)] = GetQslLongArg(args, i + 1, min, max);
    }
    for (int i = 0; i < count; ++i)
    {
        DialogField& field = fields[i];
        if (isTextKind(field.kind))
        {
            // The buffer holds max characters with the terminator.
            const std::string text = GetQslStringArg(args, i + 1);
            char* buffer = reinterpret_cast<char*>(field.value);
            // Longer text is cut: with max 8, at most 7 characters are copied and the terminator
            // lands at index 7 or earlier.
            const size_t length = std::min(text.size(), static_cast<size_t>(field.max - 1));
            std::memcpy(buffer, text.data(), length);
            buffer[length] = '\0';
        }
        else
            field.value = numbers[static_cast<size_t>(i)];
    }
}
