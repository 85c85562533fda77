// Export macro of VLWUTIL.DLL: its classes are exported whole, inline members
// and static data included.
#pragma once

#if defined(VLWUTIL_STATIC)
#  define VLWUTIL_API
#elif defined(VLWUTIL_BUILD)
#  define VLWUTIL_API __declspec(dllexport)
#else
#  define VLWUTIL_API __declspec(dllimport)
#endif

// Results named BOOL in the library's interfaces: 1 success, 0 failure.
// (The same typedef as the platform's, so both may be seen together.)
typedef int BOOL;
