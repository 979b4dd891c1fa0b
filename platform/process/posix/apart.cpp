#include "platform/process/apart.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

constexpr int Output = 0;
constexpr int Errors = 1;
constexpr int Status = 2;
constexpr int ExitWhenUnrelayed = 2;
// How long a child that has told its status is given to end.
constexpr std::chrono::milliseconds EndingGrace{500};

struct Pipe {
  int read = -1;
  int write = -1;
};

bool MakePipe(Pipe& pipe) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  pipe.read = ends[0];
  pipe.write = ends[1];
  return true;
}

bool WriteAll(int descriptor, const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t done = write(descriptor, bytes, count);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes += done;
    count -= static_cast<size_t>(done);
  }
  return true;
}

// In the child: what the program writes goes to the pipes; once it has
// returned, its output is closed before the status is told, so that the
// parent has all of it when the status comes.
[[noreturn]] void RunChild(int (*program)(int, char**), int argc, char** argv, Pipe (&pipes)[3]) {
#ifdef __linux__
  // Linux alone can end the child with its parent.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
  dup2(pipes[Output].write, STDOUT_FILENO);
  dup2(pipes[Errors].write, STDERR_FILENO);
  for (Pipe& pipe : pipes) close(pipe.read);
  close(pipes[Output].write);
  close(pipes[Errors].write);
  const int code = program(argc, argv);
  std::fflush(stdout);
  std::fflush(stderr);
  // Errors stay open: what the process reports as it ends (a sanitizer's
  // findings) still comes through when it ends promptly.
  const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
  dup2(nothing, STDOUT_FILENO);
  const unsigned char status = static_cast<unsigned char>(code);
  WriteAll(pipes[Status].write, reinterpret_cast<const char*>(&status), 1);
  close(pipes[Status].write);
  std::exit(code);
}

enum class Relayed { Copied, Nothing, Ended };

// Copies what is waiting on one pipe, which never blocks.
Relayed Relay(int from, int to) {
  char buffer[65536];
  const ssize_t got = read(from, buffer, sizeof buffer);
  if (got < 0) return errno == EINTR || errno == EAGAIN ? Relayed::Nothing : Relayed::Ended;
  if (got == 0) return Relayed::Ended;
  WriteAll(to, buffer, static_cast<size_t>(got));
  return Relayed::Copied;
}

void Stop(pollfd& watched) {
  close(watched.fd);
  watched.fd = -1;
}

// Relays the child's errors until their pipe ends, for a moment at most;
// true when it ended, which a child's errors do only once its process has.
bool RelayErrorsUntilEnd(pollfd& errors) {
  const auto until = std::chrono::steady_clock::now() + EndingGrace;
  while (errors.fd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    const int ready = poll(&errors, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) return false;
    if (ready > 0 && Relay(errors.fd, STDERR_FILENO) == Relayed::Ended) Stop(errors);
  }
  return true;
}

// The exit code of a child whose pipes have ended: its process is gone, or
// about to be.
int CodeOfEndedChild(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return ExitWhenUnrelayed;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return ExitWhenUnrelayed;
}

}  // namespace

int RunApart(int (*program)(int, char**), int argc, char** argv) {
  Pipe pipes[3];
  for (Pipe& pipe : pipes) {
    if (!MakePipe(pipe)) return program(argc, argv);
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return program(argc, argv);
  if (child == 0) RunChild(program, argc, argv, pipes);
  for (Pipe& pipe : pipes) close(pipe.write);
  fcntl(pipes[Output].read, F_SETFL, O_NONBLOCK);
  fcntl(pipes[Errors].read, F_SETFL, O_NONBLOCK);
  pollfd watched[3] = {{pipes[Output].read, POLLIN, 0},
                       {pipes[Errors].read, POLLIN, 0},
                       {pipes[Status].read, POLLIN, 0}};
  const int relayTo[2] = {STDOUT_FILENO, STDERR_FILENO};
  unsigned char status = 0;
  bool told = false;
  while (!told && watched[Status].fd >= 0) {
    if (poll(watched, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int index : {Output, Errors}) {
      if (watched[index].fd >= 0 && watched[index].revents != 0 &&
          Relay(watched[index].fd, relayTo[index]) == Relayed::Ended)
        Stop(watched[index]);
    }
    if (watched[Status].revents == 0) continue;
    const ssize_t got = read(watched[Status].fd, &status, 1);
    told = got == 1;
    if (got == 0 || (got < 0 && errno != EINTR)) Stop(watched[Status]);
  }
  // All the child's output is in its pipe by now: it wrote its status last,
  // or it has ended.
  while (watched[Output].fd >= 0 && Relay(watched[Output].fd, STDOUT_FILENO) == Relayed::Copied) {
  }
  if (!told) {
    while (watched[Errors].fd >= 0 && Relay(watched[Errors].fd, STDERR_FILENO) == Relayed::Copied) {
    }
    return CodeOfEndedChild(child);
  }
  // A child that ends promptly has its last errors relayed and its own exit
  // code returned; one held in the kernel is not waited for, and ends on its
  // own once its reads answer.
  if (RelayErrorsUntilEnd(watched[Errors])) return CodeOfEndedChild(child);
  return status;
}
