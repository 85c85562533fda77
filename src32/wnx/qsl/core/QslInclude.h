// Reading script files, and the built-in "include", which evaluates every
// expression of another file in the running program's scope.
#pragma once

#include <string>

#include "src32/wnx/qsl/core/QslBuiltins.h"

namespace qsl {

enum class QslFileRead
{
    Ok,
    CannotOpen,
    TooLarge,
    OutOfMemory
};

// The whole file as text.
QslFileRead ReadQslFileText(const std::string& path, std::string* text);

QslValue QslInclude(int n, char** args, QslScope* scope);

} // namespace qsl
