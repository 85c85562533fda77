// Export macro of VLWAUD.DLL.
#pragma once

#if defined(VLWAUD_STATIC)
#  define VLWAUD_API
#elif defined(VLWAUD_BUILD)
#  define VLWAUD_API __declspec(dllexport)
#else
#  define VLWAUD_API __declspec(dllimport)
#endif
