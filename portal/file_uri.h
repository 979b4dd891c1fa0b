#pragma once

#include <string>

// The file:// URI of a host path, every byte but the unreserved ones and '/'
// percent-encoded, so that any name, UTF-8 or not, comes back byte for byte.
std::string FileUriOf(const std::string& hostPath);
