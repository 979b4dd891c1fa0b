// Asks for a sound file by what it holds, whatever its name, and prints its
// path; prints nothing when the user cancels.
#include <seekpane/seekpane.h>
#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SeekpaneState.FilterKind = 2;
  SeekpaneState.FilterList = {
      "52494646????????57415645666D74",  // RIFF, its size, "WAVEfmt"
      "464F524D????????41494646",        // FORM, its size, "AIFF"
      "664C6143",                        // "fLaC"
      "4F676753",                        // "OggS"
  };
  if (!OpenSeekpane(0)) return 1;
  const std::string path = HostPathOf(SeekpaneState.OpenPath);
  std::fwrite(path.data(), 1, path.size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}
