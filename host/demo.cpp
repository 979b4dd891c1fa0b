/*
 * Fills the filter fields of the global SeekpaneState before calling OpenSeekpane(0), since the
 * filter travels through that state.
 */
#include "host/demo.h"

#include <seekpane/seekpane.h>

void Main() {
  SeekpaneState.FilterList.assign(4, std::string());
  SeekpaneState.FilterList[0] = "52494646????????57415645666D74";  // RIFF....WAVEfmt
  SeekpaneState.FilterList[1] = "424D";                            // BM
  SeekpaneState.FilterKind = 2;
  OpenSeekpane(0);
}
