// The set-up of the object API's session tests: a fresh home with the LDIF
// directory (read by the directory exit pylldap) and a fresh folder for the
// embedded queue manager behind pylmqs5; peers started as processes
// (vela_test::PeerProcesses).
#pragma once

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vela_test/peer_processes.h"

namespace pylo_test {

// The messages of these tests: the directory's binary format, not persistent.
constexpr const char* kFormat = "OMREQ";
constexpr int kWaitMillis = 20000;

class SessionEnvironment {
 public:
  SessionEnvironment() {
    char pattern[] = "/tmp/pylo-sessions-XXXXXX";
    home_ = mkdtemp(pattern);
    std::filesystem::create_directories(home_ + "/etc");
    std::filesystem::create_directories(home_ + "/ffdc");
    std::filesystem::copy_file(PYLO_TEST_LDIF, home_ + "/etc/pylo.ldif");
    setenv("ORVANE_QUVO_HOME", home_.c_str(), 1);
    setenv("PYLDIR", ("file://" + home_ + "/etc/pylo.ldif/cn=context,o=demo").c_str(), 1);
    setenv("PYLDIREXITS", "pylldap", 1);
    setenv("PYLNODENAME", "OMNODE", 1);
    setenv("PYLMQS_QMGRDIR", home_.c_str(), 1);
    setenv("PYLFAILURETRACEDIR", (home_ + "/ffdc").c_str(), 1);
    setenv("NLS1_LOCALEDIR", "/usr/share/locale", 1);
    peers_.emplace(home_);
  }
  SessionEnvironment(const SessionEnvironment&) = delete;
  SessionEnvironment& operator=(const SessionEnvironment&) = delete;
  ~SessionEnvironment() {
    peers_.reset();
    std::filesystem::remove_all(home_);
  }

  // Adds the entries of an LDIF file beside the tests' own to the
  // directory; before the first connection reads it.
  bool addEntries(const std::string& fileName) {
    std::ofstream directory(home_ + "/etc/pylo.ldif", std::ios::app);
    std::ifstream added(std::filesystem::path(PYLO_TEST_LDIF).parent_path() / fileName);
    directory << "\n" << added.rdbuf();
    return added.good() && directory.good();
  }

  pid_t start(const std::string& tag, std::vector<std::string> args) {
    return peers_->start(tag, std::move(args));
  }
  int finish(pid_t pid) { return peers_->finish(pid); }
  std::string output(const std::string& tag) const { return peers_->output(tag); }
  bool waitForOutput(pid_t pid, const std::string& tag, const std::string& text) {
    return peers_->waitForOutput(pid, tag, text, std::chrono::seconds(120));
  }
  const std::string& home() const { return home_; }

 private:
  std::string home_;
  std::optional<vela_test::PeerProcesses> peers_;
};

}  // namespace pylo_test
