/*
 * Wraps three in-place Windows ANSI conversions; each buffer must be writable and end in a zero.
 */
#include "seqeng/files/work/WorkSystemText.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

void WorkTextToOem(char* text)
{
    CharToOemA(text, text);
}

void WorkTextFromOem(char* text)
{
    OemToCharA(text, text);
}

void WorkTextToLowerCase(char* text)
{
    CharLowerA(text);
}
