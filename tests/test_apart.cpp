/*
 * Checks that RunApart passes on a program's output, errors and exit code unchanged, however the
 * program ends, and that closed standard streams are given the null device. The small programs are
 * handed to RunCaptured, which puts temporary files in place of this process's own output and
 * error while RunApart runs, then restores them before reading the files. The stream test forks a
 * child instead, since it closes streams the test runner itself needs, and gets the result back as
 * an exit status.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/process/apart.h"
#include "platform/process/standard_streams.h"

namespace {

using Clock = std::chrono::steady_clock;

// Writes straight to the descriptor, past stdio's buffer, so the bytes are out even if the program
// then ends without flushing. A short write counts as a failure.
void Say(int descriptor, const std::string& bytes) {
  ASSERT_EQ(write(descriptor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

std::string ReadAll(int descriptor) {
  std::string bytes;
  char buffer[65536];
  // The descriptor shares its file offset with the stream that was duplicated from it, so after
  // the capture it stands at the end of the file.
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
  // Without a name the files live on only through their descriptors, so nothing stays behind in
  // /tmp even if the test dies midway.
  unlink(outputName);
  unlink(errorsName);
  // Empties stdio's buffers first; text the test runner still held would otherwise land in the
  // captured file.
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
  // The real streams come back before anything is checked, so failure messages reach the runner's
  // output and not the files.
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

// The length is given because the text holds a NUL: without it the string would stop after 19 of
// its 30 bytes.
const std::string Binary("path\nwith a newline\0and a NUL\xff", 30);

int WritesBothAndReturns(int, char**) {
  std::fputs("through stdio, ", stdout);
  // Flushed so that the buffered text goes out before the bytes Say writes directly; the test
  // compares their order.
  std::fflush(stdout);
  Say(STDOUT_FILENO, Binary);
  std::fputs("an error line\n", stderr);
  return 7;
}

int WritesAMegabyte(int, char**) {
  // 1 << 20 is 1048576 bytes, more than a pipe usually holds, so a relay has to read while the
  // program is still writing.
  const std::string block(1 << 20, 'x');
  Say(STDOUT_FILENO, block);
  return 0;
}

int EndsAtOnce(int, char**) {
  Say(STDOUT_FILENO, "before");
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
    // Closes all but the error stream, output included, so the errors are the one stream that
    // stays open after the program returns.
    for (int descriptor = 0; descriptor < 1024; ++descriptor) {
      if (descriptor != STDERR_FILENO) close(descriptor);
    }
    // Outlasts the two seconds the test allows, so a RunApart that waited for the errors to close
    // would fail it.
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
  // A program ended by a signal gives 128 plus the signal's number, as shells do: 137 for SIGKILL,
  // which is 9.
  EXPECT_EQ(RunCaptured(IsKilled).code, 128 + SIGKILL);
}

TEST(RunApart, ReturnsWithoutWaitingForAProcessThatCannotEnd) {
  const Relayed relayed = RunCaptured(LeavesItsErrorsOpen);
  EXPECT_EQ(relayed.output, "chosen");
  EXPECT_EQ(relayed.code, 5);
  EXPECT_LT(relayed.seconds, 2);
}

// Compares the device number, so a stream passes however it was opened, then asks for read-write
// access. Descriptor flags of 0 mean close-on-exec is not set, so the stream survives into a
// program started later.
bool IsInheritedReadWriteNull(int stream) {
  struct stat null {};
  struct stat found {};
  return stat("/dev/null", &null) == 0 && fstat(stream, &found) == 0 && S_ISCHR(found.st_mode) &&
         found.st_rdev == null.st_rdev && (fcntl(stream, F_GETFL) & O_ACCMODE) == O_RDWR &&
         fcntl(stream, F_GETFD) == 0;
}

// In a child whose standard streams are a pipe, closes those of the mask
// (bit N for stream N) and opens the closed ones; returns the mask of the
// streams that are then the null device, read-write and inherited.
int NullStreamsAfterClosing(int closed) {
  const pid_t child = fork();
  if (child == 0) {
    // A pipe is no character device, so a stream left alone cannot be mistaken for the null
    // device.
    int ends[2];
    if (pipe(ends) != 0) std::_Exit(255);
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream)
      dup2(ends[stream == STDIN_FILENO ? 0 : 1], stream);
    close(ends[0]);
    close(ends[1]);
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
      if (closed & (1 << stream)) close(stream);
    }
    OpenClosedStandardStreams();
    int nulls = 0;
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
      if (IsInheritedReadWriteNull(stream)) nulls |= 1 << stream;
    }
    // The mask, 0 to 7, travels as the exit status: with streams 0 and 2 replaced it is 0b101, or
    // 5. A failed pipe gives 255 and a failed child -1, neither of which is a mask.
    std::_Exit(nulls);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(OpenClosedStandardStreams, OpensTheNullDeviceOntoEachClosedStreamAndNoOther) {
  for (const int closed : {0b000, 0b001, 0b010, 0b100, 0b101, 0b110, 0b111})
    EXPECT_EQ(NullStreamsAfterClosing(closed), closed) << "closed streams, as a mask: " << closed;
}

}  // namespace
