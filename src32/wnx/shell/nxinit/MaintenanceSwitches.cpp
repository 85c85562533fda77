/*
 * Checks the command line for the maintenance switches and stops at the first that matches in the
 * order tested, so "/ZAPUSER /UNINSTALL" runs the uninstall alone.
 */
#include "src32/wnx/shell/nxinit/MaintenanceSwitches.h"

#include <cstring>

#include "src32/wnx/shell/filetypes/ShellFileTypes.h"
#include "src32/wnx/shell/settings/ProductKeys.h"
#include "util/settings/RegKeyBase.h"

MaintenanceResult RunMaintenanceSwitches(const char* commandLine)
{
    const char* line = commandLine ? commandLine : "";
    if (std::strstr(line, "/REGISTER"))
    {
        RegisterShellFileTypes();
        return MaintenanceDone;
    }
    if (std::strstr(line, "/UNINSTALL"))
    {
        UnregisterShellFileTypes();
        ZapMachineKey();
        ZapUserKey();
        return MaintenanceDone;
    }
    if (std::strstr(line, "/ZAPUSER"))
    {
        ZapUserKey();
        return MaintenanceDone;
    }
    if (std::strstr(line, "/ZAPMACHINE"))
    {
        ZapMachineKey();
        return MaintenanceDone;
    }
    // Reached only when no earlier switch matched; the start then goes on with the registry
    // classes disabled.
    if (std::strstr(line, "/SAFEMODE"))
        CRegKeyBase::DisableAll();
    return MaintenanceNone;
}
