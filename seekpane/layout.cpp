#include "seekpane/handlers.h"

void Seekpane_ReSize() {}
