// Cutting a program text into its top-level expressions, line by line:
// comments dropped, a line break no separator, and an expression complete
// once its parentheses are closed at the end of a line.
#pragma once

#include <cstdlib>
#include <memory>

namespace qsl {

struct QslTextFree
{
    void operator()(char* text) const { std::free(text); }
};
// An expression text on the process heap, freed by its owner.
using QslExprText = std::unique_ptr<char, QslTextFree>;

// The string-table ids of the reader's messages.
const int kQslIdsOutOfMemory = 1;
const int kQslIdsUnexpectedEnd = 1680;
const int kQslIdsMissingClose = 1681;

// The next expression from position on (advanced past what was read);
// null at the end of the program or after a reader error, which the reader
// shows itself ("Unexpected end of file" only when reportEnd is set).
QslExprText ReadQslExpr(const char* program, int& position, bool reportEnd);

// Appends one line of the program from position to the buffer; 1 when a
// line feed ended it, 0 at the end of the program.
int ReadQslLine(char* buffer, size_t& length, const char* program, int& position);

} // namespace qsl
