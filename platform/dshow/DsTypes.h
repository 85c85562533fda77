// The DirectShow interfaces and GUIDs the filter layer works with, from the
// toolchain's interface headers, plus the few declarations they lack.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <objbase.h>
#include <strmif.h>
#include <control.h>
#include <evcode.h>
#include <vfwmsgs.h>

// The media-type and class GUIDs (defined in the toolchain's strmiids).
#ifndef OUR_GUID_ENTRY
#  define OUR_GUID_ENTRY(name, l1, s1, s2, c1, c2, c3, c4, c5, c6, c7, c8) \
    DEFINE_GUID(name, l1, s1, s2, c1, c2, c3, c4, c5, c6, c7, c8);
#endif
#include <uuids.h>
