#pragma once

#include <string>

// Milliseconds for a fresh QFileSystemModel to load the folder, until it
// reports the folder loaded.
double PeerLoad(const std::string& hostFolder);
