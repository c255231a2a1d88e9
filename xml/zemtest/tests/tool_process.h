// Runs the XML tools as processes in a test folder: an argument vector (no
// shell), settings added to the test's environment, standard output and
// standard error kept apart. A background run is waited for by polling its
// state within a bound, never by sleeping a fixed time.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace ztest {

struct Outcome {
  std::string out;
  std::string err;
  int code = -1;
};

inline std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Starts the program with its output in <stem>.out and <stem>.err.
inline pid_t start(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& env, const std::string& stem,
                   const std::string& input = "/dev/null") {
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(input.c_str(), O_RDONLY);
    const int out = open((stem + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open((stem + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (const std::string& setting : env) putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

// The exit code, or -1 when the process did not end within the bound (it is
// then killed).
inline int finish(pid_t pid, std::chrono::seconds bound = std::chrono::seconds(120)) {
  const auto until = std::chrono::steady_clock::now() + bound;
  int status = 0;
  for (pid_t done; (done = waitpid(pid, &status, WNOHANG)) != pid;) {
    if (done < 0) return -1;
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// True once the file holds the text; false when the process ended first or
// the bound passed.
inline bool waitForText(pid_t pid, const std::string& path, const std::string& text,
                        std::chrono::seconds bound = std::chrono::seconds(60)) {
  const auto until = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < until) {
    if (fileText(path).find(text) != std::string::npos) return true;
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

inline Outcome run(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& env, const std::string& stem,
                   const std::string& input = "/dev/null") {
  Outcome result;
  result.code = finish(start(program, args, env, stem, input));
  result.out = fileText(stem + ".out");
  result.err = fileText(stem + ".err");
  return result;
}

}  // namespace ztest
