// Whole-tree operations on the product key: deleting this version's tree
// (the /ZAPUSER and /ZAPMACHINE switches, uninstall) and bringing the older
// version's tree over once.
#pragma once

// Deletes "6.0" with everything under it below the product's parent key in
// HKEY_CURRENT_USER (ZapUserKey) or HKEY_LOCAL_MACHINE (ZapMachineKey);
// nothing else is touched.
void ZapUserKey();
void ZapMachineKey();

// For the machine, then the user: when "6.0" does not exist and "4.0"
// does, "6.0" is created and the whole "4.0" tree copied into it.
void UpgradeRegistryKeys();
