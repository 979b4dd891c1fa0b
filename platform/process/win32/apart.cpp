#include "platform/process/apart.h"

// A Windows process ends with all its threads, whatever they wait on.
int RunApart(int (*program)(int, char**), int argc, char** argv) { return program(argc, argv); }
