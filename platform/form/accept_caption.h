#pragma once

#include <string>

// The default button shows this caption in place of the one the dialogue
// gives it for its kind; empty: the dialogue's own.
void SetAcceptCaption(const std::string& caption);
