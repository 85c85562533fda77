// The system's text conversions the work-file code uses: comments travel in
// the OEM code page while the song keeps them in the ANSI one, and audio file
// references are handed out in lower case. Each converts in place (the
// length does not change).
#pragma once

void WorkTextToOem(char* text);
void WorkTextFromOem(char* text);
void WorkTextToLowerCase(char* text);
