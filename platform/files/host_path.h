#pragma once

#include <filesystem>
#include <string>

// The standard library's path of a host path: its bytes, on Windows its UTF-8.
inline std::filesystem::path FileSystemPathOf(const std::string& hostPath) {
#ifdef _WIN32
  return std::filesystem::path(std::u8string(hostPath.begin(), hostPath.end()));
#else
  return std::filesystem::path(hostPath);
#endif
}
