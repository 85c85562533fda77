// Export macro of VLWAUDMM.DLL. Besides its COM entry points the library
// exports the classes its own test program checks directly.
#pragma once

#if defined(VLWAUDMM_STATIC)
#  define VLWAUDMM_API
#elif defined(VLWAUDMM_BUILD)
#  define VLWAUDMM_API __declspec(dllexport)
#else
#  define VLWAUDMM_API __declspec(dllimport)
#endif
