#pragma once

// Hands memory the program has freed back to the system where the host's
// allocator keeps it: after a listing of hundreds of thousands of entries
// tens of megabytes stand freed, and the sort that follows would find the
// system's memory higher by as much.
void ReturnFreedMemory();
