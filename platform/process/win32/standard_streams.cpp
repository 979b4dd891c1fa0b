#include "platform/process/standard_streams.h"

// At start the C runtime takes descriptors 0 to 2 for the standard streams,
// each on the handle it finds or on none (what is written there then goes
// nowhere), so no pipe or file opened later takes their number; a socket is
// no descriptor of the C runtime at all.
void OpenClosedStandardStreams() {}
