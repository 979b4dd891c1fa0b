#pragma once

#include <string>

// While the dialogue cannot take what the user named, the caption says so:
// 'Not found: "c.wav"', 'Not found: /home/ann/gone/'. The caption it replaced
// comes back once the name box changes or a folder is listed.

// Shows that what, written as the user reads it, is not found.
void SayNotFound(const std::string& what);

// The caption's 'Not found: ...' gives way to the one it replaced.
void LeaveNotFound();
