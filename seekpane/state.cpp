/*
 * Defines the one record through which callers and the dialogue exchange values.
 */
#include "seekpane/seekpane.h"

SeekpaneRecord SeekpaneState;
