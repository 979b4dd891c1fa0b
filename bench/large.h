#pragma once

// The run on a folder of a million entries: the opening with the content
// filter against the parallel floor, the opening of all files against the
// floor of names and types, and the opening's peak memory.
//
//   seekpane-bench --large [runs]
int RunLarge(int argc, char** argv);
