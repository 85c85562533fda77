// Splitting one parenthesised expression in place into the name of a
// built-in and the texts of its arguments, nested expressions kept whole.
#pragma once

namespace qsl {

const int kQslMaxPieces = 255;

// Cuts copy (NUL replaces the separators) and fills vector with up to 255
// pieces; returns their number. Error 8 for an open string, 19 for
// unbalanced parentheses, 9 for a 256th piece; the detail is the copy's
// text as it was.
int SplitQslExpr(char* copy, char* vector[kQslMaxPieces]);
// The same, copy being a copy of original, which stays as it is and serves
// as the detail.
int SplitQslExpr(char* copy, char* vector[kQslMaxPieces], const char* original);

} // namespace qsl
