// The shell sandbox's registry keys put aside for a scope and taken up
// again: the sound-card driver finds the wave devices and its effect graph
// through the machine's own registry.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class RealRegistryScope
{
public:
    RealRegistryScope(HKEY user, HKEY machine, HKEY classes) : m_user(user), m_machine(machine), m_classes(classes)
    {
        ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        ::RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    }
    ~RealRegistryScope()
    {
        ::RegOverridePredefKey(HKEY_CLASSES_ROOT, m_classes);
        ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, m_machine);
        ::RegOverridePredefKey(HKEY_CURRENT_USER, m_user);
    }
    RealRegistryScope(const RealRegistryScope&) = delete;
    RealRegistryScope& operator=(const RealRegistryScope&) = delete;

private:
    HKEY m_user, m_machine, m_classes;
};
