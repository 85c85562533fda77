/*
 * Throws script errors from one place, as CQslError objects.
 */
#include "src32/wnx/qsl/core/QslError.h"

namespace qsl {

void ThrowQslError(int code, const char* detail)
{
    throw CQslError(code, detail);
}

} // namespace qsl
