// The control forms: if, while, switch and do.
#pragma once

#include "src32/wnx/qsl/core/QslBuiltins.h"

namespace qsl {

QslValue QslIf(int n, char** args, QslScope* scope);
QslValue QslWhile(int n, char** args, QslScope* scope);
QslValue QslSwitch(int n, char** args, QslScope* scope);
QslValue QslDo(int n, char** args, QslScope* scope);

} // namespace qsl
