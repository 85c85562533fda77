// Where the file information form puts its 14 controls for a client size,
// the dialog font's average character width and line height, and the
// label column's width.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

const int kFileInfoControlCount = 14;

struct FileInfoPlace
{
    int x, y, width, height;
};

// Places of the controls 0-13, indexed by their child id.
void LayOutFileInfo(int clientWidth, int clientHeight, int charWidth, int lineHeight, int labelWidth,
                    FileInfoPlace places[kFileInfoControlCount]);
