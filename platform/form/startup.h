#pragma once

// Starts the toolkit, calls programMain, and returns the process's exit code
// once it has returned.
int RunProgram(int argc, char** argv, void (*programMain)());

// Starts the toolkit for a program whose arguments are its own (the toolkit
// sees none of them) and returns what programMain returns. When no window can
// be opened, because there is no display or the toolkit cannot start its
// platform, prints one line on standard error and exits with failureCode
// instead of aborting; programMain is then never called.
int RunWindowedProgram(char* programPath, int (*programMain)(), int failureCode);
