// Parsing of the position texts the maps accept: fields separated by runs of
// ':', ' ', '|' or '.', leading separators skipped.
#pragma once

// Reads up to maxFields fields of text into values, in order. A field of
// fewer than 6 characters is read as a decimal number (sign and digits; no
// digits gives 0); a longer field leaves its value unchanged but still takes
// its place. Values of missing fields are left unchanged. The text is not
// modified; null reads as empty.
void ParseMapTextFields(const char* text, long* values, int maxFields);
