// The read-me file and the maker's web site, opened by the system's shell.
#pragma once

// Opens README.RTF of the program's folder; a message says why it could
// not.
void ShowReadme();
// Opens the maker's web address ("Norvanta URL" in the machine's product
// key, else the built-in one); help topic 460 when the shell cannot.
void OpenWebSite();
