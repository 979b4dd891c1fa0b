/*
 * Builds the benchmark's folders under /tmp, keeps them for later runs and puts the page cache
 * into a known state. MakeFixture writes entries whose name and content both follow from their
 * index, then leaves a mark that lets the next run skip the work. WarmPageCache and DropPageCache
 * prepare warm and cold runs. The filter functions turn a benchmark kind into the dialogue's own
 * kind and patterns.
 */
#include "bench/fixtures.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "seekpane/seekpane.h"

namespace {

const char* const BenchRoot = "/tmp/seekpane-bench";

std::string Padded(std::string head) {
  head.resize(64, '\x07');
  return head;
}

std::string WaveHead() {
  // The explicit length of 24 keeps the zero bytes, at the first of which a plain C string would
  // end.
  return Padded(std::string("RIFF\x24\x08\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x02\x00", 24));
}

std::string BitmapHead() { return Padded(std::string("BM\x36\x00\x0c\x00\x00\x00\x00\x00", 10)); }

std::string OtherHead() { return Padded("Some notes that are neither sound nor picture."); }

std::string EntryName(int index) {
  char name[32];
  // Tested before the remainders by 3, so 300 is a folder although 3 divides it; 3 is a sound, 4
  // an image and 5 a note. WriteEntry must keep the same order, or names and contents would
  // disagree.
  if (index % 100 == 0) {
    std::snprintf(name, sizeof name, "folder-%06d", index);
  } else if (index % 3 == 0) {
    std::snprintf(name, sizeof name, "sound-%06d.wav", index);
  } else if (index % 3 == 1) {
    std::snprintf(name, sizeof name, "image-%06d.bmp", index);
  } else {
    std::snprintf(name, sizeof name, "notes-%06d.txt", index);
  }
  return name;
}

void WriteEntry(const std::string& folder, int index) {
  const std::string path = folder + "/" + EntryName(index);
  if (index % 100 == 0) {
    std::filesystem::create_directory(path);
    return;
  }
  const std::string bytes = index % 3 == 0   ? WaveHead()
                            : index % 3 == 1 ? BitmapHead()
                                             : OtherHead();
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

const std::vector<std::string>& DemoPatterns() {
  static const std::vector<std::string> patterns = {"52494646????????57415645666D74", "424D", "",
                                                    ""};
  return patterns;
}

Fixture MakeFixture(int entries) {
  Fixture fixture;
  fixture.entries = entries;
  fixture.host = std::string(BenchRoot) + "/" + std::to_string(entries);
  fixture.dialogue = DialoguePathOf(fixture.host + "/");
  fixture.firstSubFolder = EntryName(0);
  // The mark lies beside the folder, not in it, so it is never listed as an entry.
  const std::string ready = fixture.host + ".ready";
  if (std::filesystem::exists(ready)) return fixture;
  // Without the mark a folder may be half written by an interrupted run, so it is made afresh; the
  // mark comes last.
  std::filesystem::remove_all(fixture.host);
  std::filesystem::create_directories(fixture.host);
  for (int index = 0; index < entries; ++index) WriteEntry(fixture.host, index);
  std::ofstream(ready) << entries << "\n";
  return fixture;
}

void WarmPageCache(const Fixture& fixture) {
  DIR* folder = opendir(fixture.host.c_str());
  if (folder == nullptr) throw std::runtime_error("cannot list " + fixture.host);
  char bytes[64];
  while (const dirent* entry = readdir(folder)) {
    const int descriptor = openat(dirfd(folder), entry->d_name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) continue;
    // A 64-byte file takes two reads, 64 bytes and then 0; on a sub-folder the read fails and ends
    // the loop.
    while (read(descriptor, bytes, sizeof bytes) > 0) {
    }
    close(descriptor);
  }
  closedir(folder);
}

namespace {
const char* const DropCachesKnob = "/proc/sys/vm/drop_caches";
}

bool CanDropPageCache() { return geteuid() == 0 && access(DropCachesKnob, W_OK) == 0; }

void DropPageCache() {
  // The kernel drops only clean pages, so dirty ones are written back first.
  sync();
  std::ofstream knob(DropCachesKnob);
  knob << "3\n";
  // Closing flushes the buffered text, so a refused write shows in the check below.
  knob.close();
  if (!knob) throw std::runtime_error("cannot drop the page cache");
}

int StateKindOf(int kind) { return kind == MimeKind ? 2 : kind; }

std::vector<std::string> FilterListOf(int kind) {
  if (kind == MimeKind) return {"image/*"};
  return DemoPatterns();
}
