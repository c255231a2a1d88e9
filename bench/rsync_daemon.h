// rsync --daemon on a loopback port with one writable module over a folder,
// run as the bench's user: the peer of the file-transfer rows.
#pragma once

#include <sys/types.h>

#include <string>

namespace bench {

class RsyncDaemon {
 public:
  // The module `module` writes into `folder`; `etc` takes the daemon's
  // configuration and logs. Stopped when destroyed.
  RsyncDaemon(const std::string& module, const std::string& folder, const std::string& etc);
  ~RsyncDaemon();
  RsyncDaemon(const RsyncDaemon&) = delete;
  RsyncDaemon& operator=(const RsyncDaemon&) = delete;

  bool running() const { return running_; }
  const std::string& folder() const { return folder_; }
  // rsync://127.0.0.1:PORT/MODULE/
  std::string moduleUrl() const;
  // The CPU time of the daemon's ended connection processes, which it has
  // waited for, in seconds.
  double childrenCpu() const;

 private:
  std::string module_;
  std::string folder_;
  int port_ = -1;
  pid_t pid_ = -1;
  bool running_ = false;
};

}  // namespace bench
