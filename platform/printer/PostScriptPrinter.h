// A printer on Wine's PostScript driver, described by a PPD: what the
// program folder's printer (vlwprinter.exe) and the tests' printers are
// made of.
#pragma once

#include <string>

namespace psprinter {

// Adds the driver (Wine's PostScript driver over the PPD at ppd, a path of
// the prefix, copied into the spooler's driver folder), named name, and a
// printer of that name on port; a port that is a file's path makes the
// spooler write each job into that file. False when the spooler refused
// either.
bool AddPostScriptPrinter(const std::string& name, const std::string& port, const std::string& ppd);
// Removes the printer of that name, when there is one (not its driver).
void DeletePrinterNamed(const std::string& name);

} // namespace psprinter
