// The switches that act on the registry before anything else starts:
// "/REGISTER", "/UNINSTALL", "/ZAPUSER", "/ZAPMACHINE" (each does its work
// and ends the program) and "/SAFEMODE" (every registry read gives its
// default). They are found as case-sensitive substrings anywhere in the
// command line, in that order.
#pragma once

enum MaintenanceResult
{
    MaintenanceNone = 0,   // no switch, or only /SAFEMODE: start normally
    MaintenanceDone = 1    // a switch did its work: the program ends with 1
};

MaintenanceResult RunMaintenanceSwitches(const char* commandLine);
