/*
 * Defines the product's registry paths and passes both CRegKey constructors on to CRegKeyBase.
 */
#include "src32/wnx/shell/settings/RegKey.h"

const char kProductKeyParent[] = "Software\\Norvanta Music Software\\Norvanta Zelta Brix";
// Spells the parent path out again, so a change to kProductKeyParent must be made here too.
const char kProductKey[] = "Software\\Norvanta Music Software\\Norvanta Zelta Brix\\6.0";

CRegKey::CRegKey(const char* subKey, int mode, int context, int force)
    : CRegKeyBase(kProductKey, subKey, static_cast<Mode>(mode), static_cast<Context>(context), force)
{
}

CRegKey::CRegKey(const char* fullPath, int mode, HKEY root, int force)
    : CRegKeyBase(fullPath, static_cast<Mode>(mode), root, force)
{
}
