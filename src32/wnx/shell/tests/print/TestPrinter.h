// A PostScript printer of the test's own in the test prefix: Wine's
// PostScript driver over a small PPD kept with the tests, on a port that
// names a file, so what is printed lands in that file.
#pragma once

#include <windows.h>

#include <string>

namespace printtest {

// Installs printer name on port (a full Windows path of the output file);
// false when the spooler refused. The PPD is written beside the output.
bool InstallPrinter(const std::string& name, const std::string& port);
void RemovePrinter(const std::string& name);
// A DEVNAMES block naming the printer and its port.
HGLOBAL DevNamesFor(const std::string& name, const std::string& port);

// What the printer of port got: the port's file or, where the spooler did
// not hand the job on (Wine 8 here cannot load its "winprint" processor),
// the newest job in the spool folder, copied to the port's name first.
std::string ReadOutput(const std::string& port);
// Removes the port's file and every spooled job, so that a print starts
// with no old output.
void ForgetOutput(const std::string& port);

} // namespace printtest
