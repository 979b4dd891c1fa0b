#pragma once

// The process that shows one dialogue: reads the request from standard input,
// shows it, writes its answer (the filter shown and the chosen host paths, as
// EncodeAnswer puts them) to standard output. Exit 0 for a choice, 1 for
// Cancel, 2 with one line on standard error for a failure (no display among
// them).
int ShowDialogueOfInput(char* programPath);
