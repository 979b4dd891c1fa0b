#include "platform/files/entry_reader.h"

// A Windows thread shares the process's handle table, whose opens do not
// queue on one lock: a reader thread needs nothing of its own.
void PrepareReaderThread() {}
