// One printf conversion of an integer as panel texts write it (a text
// widget's template, an MCI line): "%", flags, width, precision, a length
// letter and the conversion letter. The texts come from panel files, so
// the numbers in a conversion are read without overflow and the width and
// precision are cut to the text they end in before anything is formatted:
// a width of millions would otherwise have the C library build a field of
// that size (on the stack) at every paint.
#pragma once

#include <string>

struct PanelIntConversion
{
    std::string flags;   // of "-+ #0", as written
    int width = -1;      // -1: none
    int precision = -1;  // -1: none
    char conversion = 0; // the conversion letter
    int length = 0;      // characters read, the "%" included
};

// Reads the conversion that starts at text (a "%"): false when what follows
// is none of the letters given, also for a "*" (which would read another
// argument) and, unless allowed, for a precision.
bool ReadPanelIntConversion(const char* text, const char* letters, bool precisionAllowed,
                            PanelIntConversion* conversion);

// Appends the value formatted by the conversion, its width and precision
// cut to limit characters.
void AppendPanelIntConversion(const PanelIntConversion& conversion, int value, int limit, std::string* out);
