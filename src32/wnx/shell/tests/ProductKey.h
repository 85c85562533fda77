#pragma once
// The program's registry key below HKEY_CURRENT_USER, which the shell's
// tests read and clear.

#include <string>

inline const std::string kProduct = "Software\\Norvanta Music Software\\Norvanta Zelta Brix\\6.0";
