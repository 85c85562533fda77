// Export macro of SEQENG.DLL.
#pragma once

#if defined(SEQENG_STATIC)
#  define SEQENG_API
#elif defined(SEQENG_BUILD)
#  define SEQENG_API __declspec(dllexport)
#else
#  define SEQENG_API __declspec(dllimport)
#endif

// The printer header that <windows.h> may bring in makes SetPort a macro
// (SetPortA or SetPortW). Every header of the engine includes this one, so
// the engine's own SetPort methods (tracks, system-exclusive banks) keep
// their names in the library and in its callers alike.
#ifdef SetPort
#undef SetPort
#endif
