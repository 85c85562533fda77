// The values a script computes with: a type and a 32-bit payload (a string
// value holds a pointer to its text on the run's heap instead), their
// conversions and the promotion of two operands to one type.
#pragma once

#include <cstdint>

namespace qsl {

enum QslType : int
{
    Int = 0,       // signed 32-bit
    Word = 1,      // unsigned 16-bit in the low half
    Long = 2,      // signed 32-bit
    Dword = 3,     // unsigned 32-bit (times in ticks)
    String = 4,    // text on the script heap
    Nil = 5,       // the empty result
    Undefined = 6  // a name that is neither a variable nor a special name
};

struct QslValue
{
    QslType type = Nil;
    uint32_t payload = 0;    // the number of Int, Word, Long and Dword
    char* text = nullptr;    // the heap block of a String

    static QslValue Number(QslType type, uint32_t payload)
    {
        QslValue value;
        value.type = type;
        value.payload = type == Word ? (payload & 0xFFFFu) : payload;
        return value;
    }
    static QslValue OfInt(int32_t number) { return Number(Int, static_cast<uint32_t>(number)); }
    static QslValue OfText(char* block)
    {
        QslValue value;
        value.type = String;
        value.text = block;
        return value;
    }
    static QslValue Empty() { return QslValue(); }
    static QslValue NotDefined()
    {
        QslValue value;
        value.type = Undefined;
        return value;
    }
};

inline bool IsQslNumber(QslType type)
{
    return type == Int || type == Word || type == Long || type == Dword;
}

// Converts between the four number types; false (value unchanged) for any
// other type on either side.
bool ConvertQslValue(QslValue& value, QslType target);

// The type of a binary operation on operands of these types.
inline QslType QslResultType(QslType left, QslType right)
{
    if (left == right)
        return left;
    switch (left)
    {
    case Int:
    case Word: return right == Long || right == Dword ? right : left;
    default: return left;
    }
}

// Error 10: an operand of an operation on numbers is no number.
[[noreturn]] void ThrowQslNotANumber();

// Brings two numbers to one type, chosen by the left operand's type; error
// 10 when either is no number. Inline: every operator promotes.
inline void PromoteQslOperands(QslValue& left, QslValue& right)
{
    if (!IsQslNumber(left.type) || !IsQslNumber(right.type))
        ThrowQslNotANumber();
    if (left.type == right.type)
        return;
    // ConvertQslValue on both, for two numbers.
    const QslType target = QslResultType(left.type, right.type);
    if (target == Word)
    {
        left.payload &= 0xFFFFu;
        right.payload &= 0xFFFFu;
    }
    left.type = target;
    right.type = target;
}

} // namespace qsl
