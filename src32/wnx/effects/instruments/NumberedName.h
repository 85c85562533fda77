// Labels of the form "number = name" typed into the instrument and name
// trees: "5 = Piano", "* = Default" (the asterisk stands for -1 where the
// minimum allows it).
#pragma once

// Splits text in place at its first equals sign; name then points into
// text, trimmed of white space. Fails on a text that starts with neither a
// digit nor (minimum -1) an asterisk, has no equals sign, or whose number
// lies outside minimum..maximum. Only the leading digits count.
bool ParseNumberedName(char* text, int* number, char** name, int minimum, int maximum);
