/*
 * Starts the test program again in a child that has given up root, filtered to the tests to
 * repeat, then sorts the child's exit into 'could not be run' and 'ran and failed'.
 */
#include "tests/unprivileged.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

bool RunUnprivileged(const char* testFilter, std::string& why) {
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) {
    why = "there is no user 'nobody' to run as";
    return false;
  }
  const pid_t child = fork();
  if (child == 0) {
    const std::string filter = std::string("--gtest_filter=") + testFilter;
    // setuid comes last: once root is gone, the process may no longer clear its supplementary
    // groups or change its group.
    if (chdir("/tmp") != 0 || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
        setuid(nobody->pw_uid) != 0)
      _exit(77);
    unsetenv("XDG_RUNTIME_DIR");
    execl("/proc/self/exe", "unprivileged", filter.c_str(), static_cast<char*>(nullptr));
    _exit(78);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && (WEXITSTATUS(status) == 77 || WEXITSTATUS(status) == 78)) {
    why = WEXITSTATUS(status) == 77 ? "the child could not give up root"
                                    : "the child could not start the test program as 'nobody'";
    return false;
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the unprivileged run failed (status " << status << ")";
  return true;
}
