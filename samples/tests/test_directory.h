// The directory the sample programs' process tests read: the sample
// configuration as a user gets it, the traffic client's numbered format and
// the exception element TestElementEMS with its service EMSSERVICE among it.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sample_test {

// Copies the sample configuration to `path`; false when it cannot be read.
inline bool writeTestDirectory(const std::string& sampleLdif, const std::string& path) {
  std::ifstream in(sampleLdif);
  if (!in) return false;
  std::ofstream file(path);
  file << in.rdbuf();
  return static_cast<bool>(file.flush());
}

// A fresh `folder` with the directory in etc/ and this process's settings
// naming it, the queue manager DEMOQM in the folder and the sample node:
// the programs it starts inherit them. False when the directory cannot be
// written.
inline bool prepareSampleRun(const std::string& sampleLdif, const std::string& folder) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder + "/etc");
  if (!writeTestDirectory(sampleLdif, folder + "/etc/sample.ldif")) return false;
  const std::string directory = "file://" + folder + "/etc/sample.ldif/cn=context,o=demo";
  setenv("PYLDIR", directory.c_str(), 1);
  setenv("PYLDIREXITS", "pylldap", 1);
  setenv("PYLNODENAME", "DEMONODE", 1);
  setenv("PYLMQS_QMGR", "DEMOQM", 1);
  setenv("PYLMQS_QMGRDIR", folder.c_str(), 1);
  setenv("NLS1_LOCALEDIR", "/usr/share/locale", 1);
  return true;
}

// Runs a program to its end: its exit status (-1 when a signal ended it),
// its output in `output`.
template <typename Peers>
int runToEnd(Peers& peers, const std::string& tag, const std::vector<std::string>& argv,
             std::string* output) {
  const int status = peers.finish(peers.start(tag, argv));
  *output = peers.output(tag);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace sample_test
