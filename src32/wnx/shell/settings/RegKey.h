// CRegKey: a registry key of the program, normally below the product key
// "Software\Norvanta Music Software\Norvanta Zelta Brix\6.0".
#pragma once

#include "util/settings/RegKeyBase.h"

extern const char kProductKeyParent[]; // "...\Norvanta Zelta Brix"
extern const char kProductKey[];       // kProductKeyParent + "\6.0"

class CRegKey : public CRegKeyBase
{
public:
    enum
    {
        Read = 0,
        Write = 1,
        User = -2,
        Machine = -1
    };
    // The product key, plus subKey when it is neither null nor empty. Mode
    // Read leaves a missing key closed, Write creates it; context User or
    // Machine. force opens it even in safe mode.
    CRegKey(const char* subKey, int mode, int context, int force = 0);
    // A key outside the product key.
    CRegKey(const char* fullPath, int mode, HKEY root, int force);
};
