#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Dialogues shown by child processes of this program, so that the serving
// process needs no display, each dialogue starts from a clean state, and a
// dialogue held by a stalled read never holds the bus. Several run at once,
// each named by the id of the call it shows; one that ends or is stopped
// touches no other. Runs on the event loop of ServePortal.

// Starts programPath with these arguments and input on its standard input;
// its standard error comes through. When it ends, finished gets id, its exit
// code (2 when it crashed, said on standard error, or could not start) and its
// standard output. A running one of the same id is stopped first.
void StartDialogueProcess(uint64_t id, const std::vector<std::string>& arguments,
                          const std::string& input,
                          void (*finished)(uint64_t id, int exitCode, const std::string& output));

// Ends the one of that id, if it runs; its finished is then never called.
void StopDialogueProcess(uint64_t id);

// Ends every one still running, as when the backend leaves.
void StopAllDialogueProcesses();

// This program's own path, to start it again.
std::string OwnProgramPath();
