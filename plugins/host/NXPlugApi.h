// The export marker of the plug-in host library NXPlug.DLL.
#pragma once

#ifdef NXPlug_BUILD
#  define NXPLUG_API __declspec(dllexport)
#else
#  define NXPLUG_API __declspec(dllimport)
#endif
