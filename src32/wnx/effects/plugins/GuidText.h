// A GUID as the registry names it: in braces, upper-case hexadecimal digits
// in groups of 8, 4, 4, 4 and 12 joined by hyphens.
#pragma once

#include <guiddef.h>

#include <string>

std::string GuidRegistryText(REFGUID guid);
