/*
 * Runs small programs through RunApart and checks the output, errors, exit code and time that come
 * back. RunCaptured points this process's standard output and error at temporary files for the
 * length of the call, then restores them and reads the files. The programs write to the plain
 * descriptors, so what they say is captured only as far as RunApart relays it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/process/apart.h"

namespace {

using Clock = std::chrono::steady_clock;

// Expects one write to take all the bytes; a shorter count fails the test.
void Say(int descriptor, const std::string& bytes) {
  ASSERT_EQ(write(descriptor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

std::string ReadAll(int descriptor) {
  std::string bytes;
  char buffer[65536];
  // The writes left the shared file offset at the end, so reading has to start over from the
  // beginning.
  lseek(descriptor, 0, SEEK_SET);
  for (ssize_t got; (got = read(descriptor, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
  return bytes;
}

// What RunApart relayed to this process's standard output and error, and
// what it returned, with both captured in files meanwhile.
struct Relayed {
  std::string output;
  std::string errors;
  int code = -1;
  double seconds = 0;
};

Relayed RunCaptured(int (*program)(int, char**)) {
  char outputName[] = "/tmp/seekpane-apart-XXXXXX";
  char errorsName[] = "/tmp/seekpane-apart-XXXXXX";
  const int output = mkstemp(outputName);
  const int errors = mkstemp(errorsName);
  // The files live on through their descriptors and vanish once these are closed.
  unlink(outputName);
  unlink(errorsName);
  // Text still buffered from before would otherwise end up in the capture files.
  std::fflush(nullptr);
  const int keptOutput = dup(STDOUT_FILENO);
  const int keptErrors = dup(STDERR_FILENO);
  dup2(output, STDOUT_FILENO);
  dup2(errors, STDERR_FILENO);
  char name[] = "program";
  char* argv[] = {name, nullptr};
  const auto start = Clock::now();
  Relayed relayed;
  relayed.code = RunApart(program, 1, argv);
  relayed.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  dup2(keptOutput, STDOUT_FILENO);
  dup2(keptErrors, STDERR_FILENO);
  close(keptOutput);
  close(keptErrors);
  relayed.output = ReadAll(output);
  relayed.errors = ReadAll(errors);
  close(output);
  close(errors);
  return relayed;
}

// The length is given because the text holds a NUL, at which a plain literal would end: 19 bytes
// before it, the NUL, and 10 after it.
const std::string Binary("path\nwith a newline\0and a NUL\xff", 30);

int WritesBothAndReturns(int, char**) {
  std::fputs("through stdio, ", stdout);
  // Flushed so that this text goes out ahead of the direct write that follows.
  std::fflush(stdout);
  Say(STDOUT_FILENO, Binary);
  std::fputs("an error line\n", stderr);
  return 7;
}

int WritesAMegabyte(int, char**) {
  const std::string block(1 << 20, 'x');
  Say(STDOUT_FILENO, block);
  return 0;
}

int EndsAtOnce(int, char**) {
  Say(STDOUT_FILENO, "before");
  // Ends the process without returning to the caller, flushing streams or running exit handlers.
  std::_Exit(3);
}

int IsKilled(int, char**) {
  raise(SIGKILL);
  return 0;
}

// A process of its own keeps the program's errors open long after it has
// returned, as a process held in the kernel keeps its own.
int LeavesItsErrorsOpen(int, char**) {
  if (fork() == 0) {
    for (int descriptor = 0; descriptor < 1024; ++descriptor) {
      // Only the error stream stays open, so the output can still reach its end.
      if (descriptor != STDERR_FILENO) close(descriptor);
    }
    sleep(3);
    std::_Exit(0);
  }
  Say(STDOUT_FILENO, "chosen");
  return 5;
}

TEST(RunApart, RelaysOutputAndErrorsByteForByteWithTheExitCode) {
  const Relayed relayed = RunCaptured(WritesBothAndReturns);
  EXPECT_EQ(relayed.output, "through stdio, " + Binary);
  EXPECT_EQ(relayed.errors, "an error line\n");
  EXPECT_EQ(relayed.code, 7);
  const Relayed large = RunCaptured(WritesAMegabyte);
  EXPECT_EQ(large.output.size(), size_t{1} << 20);
  EXPECT_EQ(large.code, 0);
}

TEST(RunApart, AProgramThatEndsWithoutReturningStillGivesItsCode) {
  const Relayed ended = RunCaptured(EndsAtOnce);
  EXPECT_EQ(ended.output, "before");
  EXPECT_EQ(ended.code, 3);
  // Death by a signal is reported as the shells do it: SIGKILL is 9, which gives 137.
  EXPECT_EQ(RunCaptured(IsKilled).code, 128 + SIGKILL);
}

TEST(RunApart, ReturnsWithoutWaitingForAProcessThatCannotEnd) {
  const Relayed relayed = RunCaptured(LeavesItsErrorsOpen);
  EXPECT_EQ(relayed.output, "chosen");
  EXPECT_EQ(relayed.code, 5);
  // The process left behind sleeps for three seconds, so waiting for it would exceed this limit.
  EXPECT_LT(relayed.seconds, 2);
}

}  // namespace
