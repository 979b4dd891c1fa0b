/*
 * Measures peak resident memory by starting the program anew for each figure, since a process's
 * peak never falls and earlier work would hide later work. The parent's side builds a command line
 * and reads one number from the child's output; ReportPeakMemory is the child's side and prints
 * it. Both sides must agree on the order of the arguments and on the unit.
 */
#include "bench/memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "bench/details.h"
#include "bench/dialogue.h"
#include "bench/fixtures.h"
#include "bench/opening.h"

namespace {

double PeakMemoryOfChild(const std::string& program, const char* option, int entries,
                         int filterKind) {
  const std::string command = "'" + program + "' " + option + " " + std::to_string(entries) + " " +
                              std::to_string(filterKind);
  FILE* child = popen(command.c_str(), "r");
  if (child == nullptr) throw std::runtime_error("cannot start " + command);
  long kilobytes = -1;
  if (std::fscanf(child, "%ld", &kilobytes) != 1) kilobytes = -1;
  // pclose waits for the child to end. A non-zero exit, such as the 2 for too few arguments,
  // throws even if a number was read.
  if (pclose(child) != 0 || kilobytes < 0) throw std::runtime_error("the memory run failed");
  // Linux reports ru_maxrss in kilobytes, so 204800 becomes 200.0.
  return static_cast<double>(kilobytes) / 1024.0;
}

}  // namespace

std::string ProgramPath() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  // The bare name makes the shell search PATH for the program.
  if (length <= 0) return "seekpane-bench";
  return std::string(path, static_cast<size_t>(length));
}

double PeakMemoryOfListing(const std::string& program, int entries, int filterKind) {
  return PeakMemoryOfChild(program, PeakMemoryOption, entries, filterKind);
}

double PeakMemoryOfOpening(const std::string& program, int entries, int filterKind, Look look) {
  return PeakMemoryOfChild(program,
                           look == Look::Desktop ? PeakDesktopOpeningOption : PeakOpeningOption,
                           entries, filterKind);
}

double PeakMemoryOfDetails(const std::string& program, int entries) {
  return PeakMemoryOfChild(program, PeakDetailsOption, entries, 0);
}

int ReportPeakMemory(int argc, char** argv) {
  if (argc < 4) return 2;
  QApplication application(argc, argv);
  const Fixture fixture = MakeFixture(std::atoi(argv[2]));
  const int filterKind = std::atoi(argv[3]);
  const bool desktop = std::strcmp(argv[1], PeakDesktopOpeningOption) == 0;
  const bool opening = desktop || std::strcmp(argv[1], PeakOpeningOption) == 0;
  if (opening) {
    TimeOpening(fixture, filterKind, desktop ? Look::Desktop : Look::Classic);
  } else {
    OpenBenchForm();
    ListAndPaint(fixture, filterKind);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%ld\n", usage.ru_maxrss);
  // The listing's form is still open when the peak is read; TimeOpening has closed its own by
  // then.
  if (!opening) CloseBenchForm();
  return 0;
}
