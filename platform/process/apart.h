#pragma once

// Runs program(argc, argv) and returns its exit code as soon as it has
// returned, without waiting for its process to end. A reader thread left
// behind on a read that never answers (a FUSE mount whose server is stuck)
// holds its process in the kernel until the read answers; the program runs in
// a child process, so that whoever waits for this one (a shell script waiting
// for the chosen path) is not held with it. Its standard output and error
// come through this process unchanged.
int RunApart(int (*program)(int, char**), int argc, char** argv);
