// The registry value name of a view type's last state: its class GUID as
// "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x" (lower case, no braces).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

std::string ViewDataValueName(const GUID& guid);
