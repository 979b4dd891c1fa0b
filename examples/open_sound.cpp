// Asks for a sound file by what it holds, whatever its name, and prints its
// path; prints nothing and exits with 1 when the user cancels.
#include <seekpane/dialogue.h>
#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  seekpane::Options options;
  options.title = "Open a sound";
  options.filter.types = {"wav", "flac", "ogg"};
  options.filter.patterns = {"464F524D????????41494646"};  // FORM, its size, "AIFF"
  try {
    const std::optional<std::filesystem::path> path = seekpane::OpenFile(options);
    if (!path) return 1;
    const std::string bytes = path->string();
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
  } catch (const seekpane::Error& error) {
    std::fprintf(stderr, "open-sound: %s\n", error.what());
    return 2;
  }
}
