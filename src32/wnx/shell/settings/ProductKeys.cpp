/*
 * Deletes or carries over a version's registry tree below the product's parent key. Each operation
 * is one helper that takes the root, so machine and user go through the same steps.
 */
#include "src32/wnx/shell/settings/ProductKeys.h"

#include <string>

#include "src32/wnx/shell/settings/RegKey.h"

namespace {

void zap(HKEY root)
{
    // Forced: the maintenance switches act whatever safe mode says.
    CRegKeyBase parent(kProductKeyParent, CRegKeyBase::OpenOrCreate, root, 1);
    if (parent.IsOpen())
        parent.DeleteSubKey("6.0");
}

void upgrade(HKEY root)
{
    HKEY product = nullptr;
    // This probe keeps the copy from running twice: a "6.0" key that can be opened, even an empty
    // one, stays as it is.
    if (::RegOpenKeyExA(root, kProductKey, 0, KEY_READ, &product) == ERROR_SUCCESS)
    {
        ::RegCloseKey(product);
        return;
    }
    HKEY older = nullptr;
    const std::string olderPath = std::string(kProductKeyParent) + "\\4.0";
    if (::RegOpenKeyExA(root, olderPath.c_str(), 0, KEY_READ, &older) != ERROR_SUCCESS)
        return;
    if (::RegCreateKeyExA(root, kProductKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &product, nullptr) ==
        ERROR_SUCCESS)
    {
        CRegKeyBase::CopyKeyTree(older, product);
        ::RegCloseKey(product);
    }
    ::RegCloseKey(older);
}

} // namespace

void ZapUserKey()
{
    zap(HKEY_CURRENT_USER);
}

void ZapMachineKey()
{
    zap(HKEY_LOCAL_MACHINE);
}

void UpgradeRegistryKeys()
{
    // Each root is handled on its own, so a failure for the machine does not stop the user's
    // upgrade.
    upgrade(HKEY_LOCAL_MACHINE);
    upgrade(HKEY_CURRENT_USER);
}
