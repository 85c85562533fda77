// Declaring variables (int, word, long, dword, string) and removing them
// (undef).
#pragma once

#include "src32/wnx/qsl/core/QslBuiltins.h"

namespace qsl {

QslValue QslDeclare(int n, char** args, QslScope* scope);
QslValue QslUndef(int n, char** args, QslScope* scope);

} // namespace qsl
