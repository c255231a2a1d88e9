// Runs a control tool as a process of its own: standard input from a
// text, standard output and error kept apart, the exit status.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vela_test/child_end.h"
#include "vela_test/peer_processes.h"

namespace yix_test {

struct ToolRun {
  int status = -1;  // exit status, -1 when it did not end by itself
  std::string out;
  std::string err;
};

inline ToolRun runTool(const std::string& folder, std::vector<std::string> argv,
                       const std::string& input = {}) {
  const std::string in = folder + "/tool.in", out = folder + "/tool.out",
                    err = folder + "/tool.err";
  { std::ofstream(in, std::ios::trunc) << input; }
  const pid_t pid = fork();
  if (pid == 0) {
    const int inFd = open(in.c_str(), O_RDONLY);
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(inFd, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  ToolRun run;
  int status = 0;
  const bool reaped = pid > 0 && waitpid(pid, &status, 0) == pid;
  if (reaped && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.out = vela_test::fileContents(out);
  run.err = vela_test::fileContents(err);
  // A tool that crashed, or that the sanitizers caught, is never what a
  // test wants, even where any status but 0 would read as a refusal.
  const bool caught = run.err.find("Sanitizer:") != std::string::npos ||
                      run.err.find(" runtime error: ") != std::string::npos;
  if (!reaped || !WIFEXITED(status) || caught)
    ADD_FAILURE() << argv[0] << " " << (reaped ? vela_test::endText(status) : "was not reaped")
                  << "\n"
                  << run.err;
  return run;
}

// The tools' folder of the build.
inline std::string toolPath(const std::string& tool) {
  return std::string(VELA_BINARY_DIR) + "/bin/" + tool;
}

}  // namespace yix_test
