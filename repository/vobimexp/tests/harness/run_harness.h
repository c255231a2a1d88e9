// Runs a program (the tool harness unless named) with an argument vector
// (no shell) and collects its standard output and exit code.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace harness {

struct Result {
  std::string out;
  int code = -1;
};

// Standard input is empty, or the named file; the program runs in the
// given folder, or in this process's. `started` is told the program's
// process id while it runs (before it is reaped).
inline Result runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {}, const std::string& input = {},
                         const std::string& workDir = {},
                         const std::function<void(pid_t)>& started = {}) {
  int fds[2];
  Result result;
  if (pipe(fds) != 0) return result;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    const int in = open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
    if (in < 0) _exit(126);
    dup2(in, 0);
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
    for (const std::string& setting : env) putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  if (pid > 0 && started) started(pid);
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) result.out.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

#ifdef VOBTOOL_HARNESS
inline Result run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  return runProgram(VOBTOOL_HARNESS, args, env);
}
#endif

}  // namespace harness
