#pragma once

#include <string>
#include <vector>

// A dialogue shown by a child process of this program, so that the serving
// process needs no display, each dialogue starts from a clean state, and a
// dialogue held by a stalled read never holds the bus. Runs on the event loop
// of ServePortal.

// Starts programPath with these arguments and input on its standard input;
// its standard error comes through. When it ends, finished gets its exit
// code (2 when it crashed or could not start) and its standard output. One at
// a time: a running one is stopped first.
void StartDialogueProcess(const std::vector<std::string>& arguments, const std::string& input,
                          void (*finished)(int exitCode, const std::string& output));

// Ends the running one, if any; its finished is then never called.
void StopDialogueProcess();

// This program's own path, to start it again.
std::string OwnProgramPath();
