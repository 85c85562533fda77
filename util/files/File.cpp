/*
 * Defines the pure virtual destructor, which derived destructors still call and which therefore
 * needs a body.
 */
#include "util/files/File.h"

CFile::~CFile()
{
}
