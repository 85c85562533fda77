// Printing a lyrics view: its text with the hyphenated syllables joined into
// words, in the view's current font, page after page.
#pragma once

#include <string>

#include "src32/wnx/shell/print/PrintCallback.h"

class CLyricView;

// The view that the next print job prints (null after it).
void SetLyricPrintView(CLyricView* view);
int LyricPrintCallback(int code, int page, HDC hdc, PrintInfo* info);

// The printed form of the text: every '-' and the spaces after it removed.
std::string JoinLyricSyllables(const std::string& text);
