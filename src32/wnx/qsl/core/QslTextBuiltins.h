// The built-ins that build texts from their arguments: "message" on the
// status bar and "format" as a string value.
#pragma once

#include "src32/wnx/qsl/core/QslValue.h"

namespace qsl {

struct QslScope;

// Empties buffer, then appends arguments 1 to n - 1 in order as text while
// they fit in size - 1 characters; the first that does not fit ends it and
// later arguments are not evaluated.
void AppendQslArgs(char* buffer, int size, int n, char** args, QslScope* scope);

const int kQslMessageSize = 128;
const int kQslFormatSize = 256;

QslValue QslMessage(int n, char** args, QslScope* scope);
QslValue QslFormat(int n, char** args, QslScope* scope);

} // namespace qsl
