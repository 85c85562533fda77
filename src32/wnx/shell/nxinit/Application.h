// Everything between the window classes and the message loop: options,
// splash, settings, the frame, accelerators, clipboard formats,
// instruments, the first song and the first-minute windows; and its undoing.
#pragma once

// 0 when the frame, the view registry, the plug-in menu, an accelerator
// table or the event filters could not be set up.
int InitApplication(const char* commandLine, int showCommand);
void TermApplication();

// The first-run port set-up that the application start runs (when neither
// port table has a configuration, it writes one). Tests that start the
// application beside others set it to null, so that the engine options
// file they share keeps its port sections.
extern int (*FirstRunPortSetupStep)();
// The start's warnings about missing MIDI ports, which wait for an answer.
// Tests that start the application in their own process set it to null.
extern void (*MissingPortsStep)();
