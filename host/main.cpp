#include "host/demo.h"
#include "platform/startup.h"

int main(int argc, char** argv) { return RunProgram(argc, argv, Main); }
