#pragma once

// Starts the toolkit, calls programMain, and returns the process's exit code
// once it has returned.
int RunProgram(int argc, char** argv, void (*programMain)());
