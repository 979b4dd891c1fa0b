#include "platform/process/freed_memory.h"

#include <malloc.h>

// The process heap gives back its free blocks on its own; the C runtime's
// heap is asked to.
void ReturnFreedMemory() { _heapmin(); }
