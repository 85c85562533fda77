/*
 * Seeks to the end to learn the size, then back; a position past it gives 0.
 */
#include "seqeng/files/FileBytesLeft.h"

#include "util/files/File.h"

long FileBytesLeft(CFile& file)
{
    const long position = file.GetPosition();
    if (position < 0)
        return 0;
    const long end = file.Seek(0, CFile::FromEnd);
    file.Seek(position, CFile::FromStart);
    return end > position ? end - position : 0;
}
