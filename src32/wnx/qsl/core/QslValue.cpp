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

void ThrowQslNotANumber()
{
    ThrowQslError(QslErrTypes, nullptr);
}

} // namespace qsl
