#pragma once

#include <cstddef>
#include <string>

// Reads up to count bytes from the start of the file at hostPath (a path as
// WideHostPathOf gives it) into into, and closes it again. The file is shared
// for reading, writing and deletion, so that no other program is ever locked
// out of it while it is read. Anything but a disk file (a device, a pipe) and
// a file whose content lies elsewhere (offline, or a cloud placeholder) is
// closed unread. Returns false when nothing could be read, with the reason in
// failure; got counts the bytes read. Safe on any thread: it touches no
// listing and no other state of the file system layer.
bool ReadDiskFileStart(const std::wstring& hostPath, unsigned char* into, size_t count, size_t& got,
                       std::string& failure);
