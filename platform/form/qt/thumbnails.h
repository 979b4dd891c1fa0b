#pragma once

#include <QImage>
#include <cstdint>
#include <string>

// The freedesktop thumbnail cache, read and never written: the thumbnail of a
// file is $XDG_CACHE_HOME/thumbnails/{large,normal}/<MD5 of its URI>.png
// (~/.cache when XDG_CACHE_HOME is unset), valid while its Thumb::URI and
// Thumb::MTime name the file and its time of change. Only absolute POSIX
// paths have thumbnails there; Windows' paths have none.

// The file URI of an absolute host path, its bytes escaped as GLib escapes
// them.
std::string ThumbnailUriOf(const std::string& hostPath);

// The valid thumbnail of the file at hostPath, changed at modifiedSeconds
// since the epoch, read on the bounded calls; a null image when the cache
// holds none.
QImage CachedThumbnail(const std::string& hostPath, int64_t modifiedSeconds);
