#pragma once

#include <string>
#include <vector>

// A folder of entries of 64 bytes each: a third begin like a WAVE file, a
// third like a bitmap, a third with other bytes; one entry in a hundred is an
// empty sub-folder.
struct Fixture {
  int entries = 0;
  std::string host;      // '/tmp/seekpane-bench/100000'
  std::string dialogue;  // 'C:\tmp\seekpane-bench\100000\'
  std::string firstSubFolder;
};

// Makes the folder unless a complete one is already there from an earlier run.
Fixture MakeFixture(int entries);

// Reads every file once, so that the timed runs find them in the page cache.
void WarmPageCache(const Fixture& fixture);

// The demonstration's content patterns: WAVE files and bitmaps.
const std::vector<std::string>& DemoPatterns();

// A filter kind of the benchmark's own: the content filter (kind 2) by the
// MIME family image/*, told by the shared MIME database.
constexpr int MimeKind = 4;
// The state's filter kind and list for a kind of the benchmark.
int StateKindOf(int kind);
std::vector<std::string> FilterListOf(int kind);

// Whether this process may drop the page cache: root, with the kernel's knob
// writable.
bool CanDropPageCache();
// Writes back what is dirty, then drops the page cache, dentries and inodes.
void DropPageCache();
