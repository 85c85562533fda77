#include "src32/wnx/qsl/core/QslValue.h"

#include "src32/wnx/qsl/core/QslError.h"

namespace qsl {

bool ConvertQslValue(QslValue& value, QslType target)
{
    if (!IsQslNumber(value.type) || !IsQslNumber(target))
        return false;
    // A word's payload holds only its low 16 bits already, so zero-extension
    // and keeping the payload are the same step; only a word target cuts.
    value.payload = target == Word ? (value.payload & 0xFFFFu) : value.payload;
    value.type = target;
    return true;
}

QslType QslResultType(QslType left, QslType right)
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

void PromoteQslOperands(QslValue& left, QslValue& right)
{
    if (!IsQslNumber(left.type) || !IsQslNumber(right.type))
        ThrowQslError(QslErrTypes, nullptr);
    if (left.type == right.type)
        return;
    const QslType target = QslResultType(left.type, right.type);
    ConvertQslValue(left, target);
    ConvertQslValue(right, target);
}

} // namespace qsl
