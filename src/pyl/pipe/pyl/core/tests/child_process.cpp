#include "core/tests/child_process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <map>

extern char** environ;

namespace pyl::test {
namespace {

std::map<std::string, ChildRole, std::less<>>& roles() {
  static std::map<std::string, ChildRole, std::less<>> all;
  return all;
}

}  // namespace

bool registerChildRole(const char* name, ChildRole role) {
  roles()[name] = role;
  return true;
}

int runChildRole(std::string_view name) {
  const auto found = roles().find(name);
  return found == roles().end() ? 2 : found->second();
}

pid_t startChildRole(const std::string& program, const char* role) {
  std::string argument = std::string("--pyl-test-child=") + role;
  char* argv[] = {const_cast<char*>(program.c_str()), argument.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  return pid;
}

int waitForChild(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace pyl::test
