// The options and the file name of the command line as the application
// start reads them: arguments after the program name; one that does not
// start with '-' or '/' is the file to open and ends the walk.
#pragma once

#include <string>
#include <vector>

struct StartOptions
{
    bool play = false;            // "PLAY": play the file after opening it
    bool minimised = false;       // "ICON": start minimised (show command 7)
    std::string file;             // the file to open, "" for none
    std::vector<char> unknown;    // the first letter of each text not understood
};

// commandLine holds the arguments only (no program name), as WinMain gets
// them; arguments in double quotes may hold blanks.
StartOptions ParseStartOptions(const char* commandLine, const char* playWord, const char* iconWord);
