// A Tools menu entry: an outside program that an installer registered,
// with its working folder, help and status-bar line.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

class CSelection;

class CExtTool
{
public:
    virtual ~CExtTool() = default;
    virtual bool IsEnabled(CSelection* selection, bool playing) = 0;
    // Starts the program; false when it did not start.
    virtual bool Run(CSelection* selection) = 0;

    std::string ExePath;
    std::string CurrentDirectory;
    std::string HelpFilePath;
    long HelpFileTopic = -1;
    std::string StatusBarText;
};

// Starts commandLine in folder (no inherited handles, the program's own
// environment); false when the line is too long or the start failed.
bool StartToolProcess(const std::string& commandLine, const std::string& folder, PROCESS_INFORMATION* process);
