// Export macro of SEQENG.DLL.
#pragma once

#if defined(SEQENG_STATIC)
#  define SEQENG_API
#elif defined(SEQENG_BUILD)
#  define SEQENG_API __declspec(dllexport)
#else
#  define SEQENG_API __declspec(dllimport)
#endif
