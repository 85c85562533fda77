// The statements exit, error, beep and delay.
#pragma once

#include "src32/wnx/qsl/core/QslBuiltins.h"

namespace qsl {

QslValue QslExit(int n, char** args, QslScope* scope);
QslValue QslErrorStatement(int n, char** args, QslScope* scope);
QslValue QslBeep(int n, char** args, QslScope* scope);
QslValue QslDelay(int n, char** args, QslScope* scope);

} // namespace qsl
