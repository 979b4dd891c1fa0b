#include "platform/form/startup.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/form/qt/icons.h"

namespace {

std::string StartingProgram;
int StartFailureCode = 1;
// What the toolkit said while starting: shown after a good start, and its first
// line explains a failed one.
std::string StartMessages;
std::string FirstStartMessage;

#ifdef _WIN32
// Windows always has its desktop to open a window on.
bool NoDisplayNamed() { return false; }
#else
bool IsUnset(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr || *value == '\0';
}

// Without a platform named, the toolkit needs an X or Wayland display.
bool NoDisplayNamed() {
  return IsUnset("QT_QPA_PLATFORM") && IsUnset("DISPLAY") && IsUnset("WAYLAND_DISPLAY");
}
#endif

[[noreturn]] void FailToStart(const std::string& reason) {
  std::fprintf(stderr, "%s: cannot open a window: %s\n", StartingProgram.c_str(), reason.c_str());
  std::_Exit(StartFailureCode);
}

// The toolkit ends a failed platform start with a fatal message, which would
// abort the process; this turns it into one line and an exit code.
void StartMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) FailToStart(FirstStartMessage.empty() ? "no display" : FirstStartMessage);
  if (FirstStartMessage.empty()) FirstStartMessage = message.toStdString();
  StartMessages += message.toStdString() + "\n";
}

#ifdef _WIN32
constexpr const char* PathSeparators = "/\\";
#else
constexpr const char* PathSeparators = "/";
#endif

// The name messages start with: "seekpane-pick" for "/usr/bin/seekpane-pick"
// and for "C:\Tools\seekpane-pick.exe" alike.
std::string ProgramName(const char* programPath) {
  std::string name = programPath;
  const size_t separator = name.find_last_of(PathSeparators);
  if (separator != std::string::npos) name.erase(0, separator + 1);
#ifdef _WIN32
  const std::string extension = ".exe";
  if (QString::fromStdString(name).endsWith(QString::fromStdString(extension), Qt::CaseInsensitive))
    name.resize(name.size() - extension.size());
#endif
  return name;
}

int CallProgramMain(int (*programMain)()) {
  try {
    return programMain();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", StartingProgram.c_str(), error.what());
    return StartFailureCode;
  }
}

}  // namespace

int RunProgram(int argc, char** argv, void (*programMain)()) {
  QApplication application(argc, argv);
  ChooseIconTheme();
  try {
    programMain();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Seekpane: %s\n", error.what());
    return 1;
  }
  return 0;
}

int RunWindowedProgram(char* programPath, int (*programMain)(), int failureCode) {
  StartingProgram = ProgramName(programPath);
  StartFailureCode = failureCode;
  if (NoDisplayNamed()) FailToStart("no display (DISPLAY and WAYLAND_DISPLAY are not set)");
  int toolkitArgc = 1;
  char* toolkitArgv[] = {programPath, nullptr};
  qInstallMessageHandler(StartMessageHandler);
  QApplication application(toolkitArgc, toolkitArgv);
  qInstallMessageHandler(nullptr);
  ChooseIconTheme();
  std::fputs(StartMessages.c_str(), stderr);
  return CallProgramMain(programMain);
}
