// Installs the program's panel host: the open song, the engine's output
// ports, the shell's Solo and hints, the audio inputs, the frame's
// commands and the script language.
#pragma once

void InstallShellPanelHost();
