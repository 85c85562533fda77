// Literal values in program text: strings, hexadecimal and decimal numbers
// (typed by size and sign) and characters.
#pragma once

#include "src32/wnx/qsl/core/QslValue.h"

namespace qsl {

// The value of a literal; error 1 "Syntax error" (detail: the text) when
// the text is none.
QslValue ParseQslLiteral(const char* text);

} // namespace qsl
