// Arithmetic, comparison and logic, assignment, increment and decrement,
// and random numbers.
#pragma once

#include "src32/wnx/qsl/core/QslBuiltins.h"

namespace qsl {

QslValue QslArithmetic(int n, char** args, QslScope* scope);
QslValue QslCompare(int n, char** args, QslScope* scope);
QslValue QslAssign(int n, char** args, QslScope* scope);
QslValue QslIncrement(int n, char** args, QslScope* scope);
QslValue QslRandom(int n, char** args, QslScope* scope);

// The generator behind "random": numbers in 0 to 32767. Tests put their
// own in; null puts the standard one back.
using QslRandomSource = int (*)();
QslRandomSource SetQslRandomSource(QslRandomSource source);

// One binary operation on two promoted numbers ('+', '-', '*', '/', '%');
// error 2 for a zero divisor.
QslValue ComputeQslArithmetic(char op, QslValue left, QslValue right);

} // namespace qsl
