// The sound-card driver's class and its registered description.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// {F7FDEB74-B94C-11CF-BBF8-00AA00A8658E}
static const GUID CLSID_MMDriver = {
  0xF7FDEB74, 0xB94C, 0x11CF, {0xBB, 0xF8, 0x00, 0xAA, 0x00, 0xA8, 0x65, 0x8E}};

#define MM_DRIVER_DESCRIPTION "Generic Windows Soundcard"
