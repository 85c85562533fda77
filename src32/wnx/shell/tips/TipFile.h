// The tips file "TipOfTheDay.txt": each tip stands between '>' and a '<' at
// the end of a line; inside a tip a line break is a blank, "\n" a line
// break and "\p" a paragraph.
#pragma once

#include <string>
#include <vector>

// Every tip of the file's text, in order, with '\n' for line breaks.
std::vector<std::string> ParseTips(const std::string& content);
