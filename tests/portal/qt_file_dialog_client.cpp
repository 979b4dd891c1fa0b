// A Qt program that knows nothing of Seekpane: it asks for files through
// QFileDialog's static functions, as Qt programs do, and prints what it got,
// one "path: [...]" line per file and, given a selectedFilter, a
// "filter: [...]" line. Save starts with the second filter selected, the
// others with the first. Exit 0 with a choice, 1 without.
//
// It asks a second after its event loop has started, as a program does when
// its user asks: Qt's portal theme learns the portal's version from the bus
// once the loop runs, and shows its own widget dialog until then.
// Usage: qt_file_dialog_client open-files|open|save FOLDER
#include <QApplication>
#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const char* const FilterList = "Texts (*.txt);;Sounds (*.wav)";

void Print(const char* label, const QString& text) {
  std::printf("%s: [%s]\n", label, text.toLocal8Bit().constData());
}

int Report(const QStringList& paths, const QString* filter) {
  for (const QString& path : paths) Print("path", path);
  if (filter != nullptr) Print("filter", *filter);
  std::fflush(stdout);
  return paths.isEmpty() ? 1 : 0;
}

QStringList ListOf(const QString& path) {
  return path.isEmpty() ? QStringList() : QStringList{path};
}

}  // namespace

int Ask(const char* mode, const QString& folder) {
  QString selected;
  if (std::strcmp(mode, "open-files") == 0)
    return Report(QFileDialog::getOpenFileNames(nullptr, "Pick texts", folder, FilterList),
                  nullptr);
  if (std::strcmp(mode, "open") == 0)
    return Report(ListOf(QFileDialog::getOpenFileName(nullptr, "Pick a sound", folder, FilterList,
                                                      &selected)),
                  &selected);
  selected = "Sounds (*.wav)";
  return Report(ListOf(QFileDialog::getSaveFileName(nullptr, "Save a sound", folder + "/take.txt",
                                                    FilterList, &selected)),
                &selected);
}

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const char* const modes[] = {"open-files", "open", "save"};
  if (argc != 3 || std::none_of(std::begin(modes), std::end(modes), [&](const char* mode) {
        return std::strcmp(argv[1], mode) == 0;
      })) {
    std::fputs("usage: qt_file_dialog_client open-files|open|save FOLDER\n", stderr);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[2]);
  QTimer::singleShot(1000, [&] { QCoreApplication::exit(Ask(argv[1], folder)); });
  return application.exec();
}
