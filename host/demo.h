#pragma once

// The demonstration: asks for a file to open, showing only WAVE sound files
// and bitmap images by their first bytes.
void Main();
