// A PostScript printer of the test's own in the test prefix: Wine's
// PostScript driver over a small PPD kept with the tests, on a port that
// names a file, so what is printed lands in that file.
//
// The test processes of a run share the prefix's one spool folder, and
// Wine numbers the jobs of each process from 1, so two processes printing
// at once would write and read each other's job files. A process therefore
// takes the spooler's turn (a mutex of the prefix) when it installs a
// printer or forgets old output, and gives it back when it removes its
// printer; a test that ends between the two hands it on when its process
// ends.
#pragma once

#include <windows.h>

#include <string>

namespace printtest {

// Installs printer name on port (a full Windows path of the output file);
// false when the spooler refused. The PPD is written beside the output.
// Takes the spooler's turn first.
bool InstallPrinter(const std::string& name, const std::string& port);
// Removes the printer and gives the spooler's turn back.
void RemovePrinter(const std::string& name);
// A DEVNAMES block naming the printer and its port.
HGLOBAL DevNamesFor(const std::string& name, const std::string& port);

// What the printer of port got: the port's file or, where the spooler did
// not hand the job on (Wine 8 here cannot load its "winprint" processor),
// the newest job in the spool folder, moved to the port's name first.
std::string ReadOutput(const std::string& port);
// Takes the spooler's turn and removes the port's file and every spooled
// job, so that a print starts with no old output.
void ForgetOutput(const std::string& port);

} // namespace printtest
