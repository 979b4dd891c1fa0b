#pragma once

// Screen readers ask the program about its controls over the accessibility
// bus, and Qt's bridge answers each call on this thread when it next handles
// its events. A task that keeps the thread busy (a listing) answers the calls
// already asked with AnswerReaderCalls, and nothing else runs meanwhile: no
// input, timer or other posted event, and an event of a form that an answer
// raises (a reader that moves the focus or sets a text) is dispatched once the
// task is done, as input would be (see AnsweringReaderCalls).

// Learns which object receives the bridge's calls as Qt makes it, or at its
// first call when it was made before the first form loaded; until then, the
// calls of a task wait for the task's end.
void WatchForReaderBridge();
void AnswerReaderCalls();
// Whether AnswerReaderCalls is under way.
bool AnsweringReaderCalls();
